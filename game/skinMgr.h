#pragma once
// The skin catalogue. The index of an entry in skinDatas is the skin's id everywhere (settings keys,
// InitMgr::SkinIndex, shop cells). Registers itself as current when created.
//
//   if (auto skins = skinMgr::current()) Log::Info(skins->skinDatas[id].bodyName);
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/skinData.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class skinMgr : public engine::Component {
public:
    std::vector<skinData> skinDatas;

    // The live catalogue (none before one was created) and the number of its skins.
    static engine::Ref<skinMgr> current();
    static int& skinCount();

    // The entry of a skin id; nullptr for an id outside the catalogue.
    const skinData* Find(int id) const;

    void Awake() override;
    static void Bind(engine::ComponentBinder<skinMgr>& b);
};
