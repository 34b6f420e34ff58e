#pragma once
// Shows the captions of what appears below it in the frame it appears. A LocalText shows its text when it
// starts, and a component activated in the middle of a frame (a level's choice point, shown by a timeline)
// starts on the next one: without this, each question and its buttons were drawn once without their words.
// It sits on the level canvas (prefabs/game/LevelCanvas) and refreshes each localized component once, the
// first frame it finds it active; later language changes reach them through the localization manager.
#include <unordered_set>

#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class CaptionsOnShow : public engine::Component {
public:
    void LateUpdate() override;
    static void Bind(engine::ComponentBinder<CaptionsOnShow>& b);

private:
    std::unordered_set<const void*> shown_;  // the localized components already refreshed
};
