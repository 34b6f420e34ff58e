#pragma once
// One level of the level select: its number, and a replay button (a level below the highest reached), the
// current button (the highest level) or a lock (a level not reached yet). Either button loads the level.
//
//   cell->UpdateCell(5);   // with the highest level 5: current button and number shown
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class LevelHorizontalCell : public engine::Component {
public:
    engine::Ref<engine::Button> unlockBtn;
    engine::Ref<engine::Button> btnCurrent;
    engine::Ref<engine::GameObject> btnLocked;
    engine::Ref<engine::Text> levelCount;
    int _levelIndex = 0;  // 1-based

    void UpdateCell(int i);
    void BtnPressed();

    void Awake() override;
    void OnEnable() override;
    static void Bind(engine::ComponentBinder<LevelHorizontalCell>& b);
};
