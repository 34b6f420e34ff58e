#include "game/VizSignals.h"

#include "engine/core/ComponentBinder.h"

void VIZSignalReciver::OnSignalFire(const std::string&) {
    isStart = !isStart;
}

void VIZSignalReciver::Bind(engine::ComponentBinder<VIZSignalReciver>& b) {
    b.Field("isStart", &VIZSignalReciver::isStart);
    // A timeline marker carries no argument: the message form passes an empty one.
    b.Message("OnSignalFire", &VIZSignalReciver::FireFromMarker);
}
