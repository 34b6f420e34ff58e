#pragma once
// Signal stubs a timeline may target: VIZSignalReciver flips isStart on every "OnSignalFire";
// VizSignalMgr has no behaviour.
#include <string>

#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class VIZSignalReciver : public engine::Component {
public:
    bool isStart = false;

    void OnSignalFire(const std::string& signal);
    void FireFromMarker() { OnSignalFire(""); }
    static void Bind(engine::ComponentBinder<VIZSignalReciver>& b);
};

class VizSignalMgr : public engine::Component {};
