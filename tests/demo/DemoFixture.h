#pragma once
// The engine fixture with every type the demo's components and sample scenes use registered.
#include "demo/DemoTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "navigation/NavigationTypes.h"
#include "pools/PoolsTypes.h"
#include "tests/support/EngineFixture.h"

namespace test {

class DemoFixture : public EngineFixture {
protected:
    void Configure(engine::EngineConfig&) override {
        engine::RegisterRenderTypes();
        engine::RegisterUITypes();
        engine::RegisterAudioTypes();
        engine::RegisterParticleTypes();
        engine::RegisterPhysicsTypes();
        pools::RegisterTypes();
        navigation::RegisterTypes();
        VIZDemo::RegisterTypes();
    }
};

}  // namespace test
