/*
 * Shows one level of the level select in the state that fits the player's progress and starts that
 * level on a press. UpdateCell() stores the index and picks the visible parts; OnEnable() repeats
 * it with the stored index, so progress made while the cell was hidden appears. Both buttons lead
 * to BtnPressed(), which uses the same index.
 */
#include "game/shop/LevelHorizontalCell.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Log.h"
#include "game/InitMgr.h"
#include "game/shop/Visibility.h"

void LevelHorizontalCell::Awake() {
    if (unlockBtn) unlockBtn->onClick.Add(engine::Delegate<void()>(this, &LevelHorizontalCell::BtnPressed));
    if (btnCurrent) btnCurrent->onClick.Add(engine::Delegate<void()>(this, &LevelHorizontalCell::BtnPressed));
}

void LevelHorizontalCell::OnEnable() {
    UpdateCell(_levelIndex);
}

void LevelHorizontalCell::UpdateCell(int i) {
    _levelIndex = i;
    if (levelCount) levelCount->text = std::to_string(i);
    auto mgr = InitMgr::current();
    // Without a manager only level 1 counts as reached.
    int max = mgr ? mgr->curPlayerMaxIndex : 1;
    // Past the last level of the build (the last row's spare cells) a cell shows nothing.
    bool past = i > InitMgr::MAX_LEVEL_INDEX();
    // With max 5, level 4 gets the replay button, 5 the current button and 6 the lock without its
    // number.
    SetShown(unlockBtn, !past && i < max);
    SetShown(btnCurrent, !past && i == max);
    SetShown(btnLocked, !past && i > max);
    SetShown(levelCount, !past && i <= max);
}

void LevelHorizontalCell::BtnPressed() {
    engine::Log::Info("pressed " + std::to_string(_levelIndex));
    // The level is not compared with the highest reached here; UpdateCell() hides both buttons on
    // locked cells.
    if (auto mgr = InitMgr::current()) mgr->ReplayLevel(_levelIndex);
}

void LevelHorizontalCell::Bind(engine::ComponentBinder<LevelHorizontalCell>& b) {
    b.Field("unlockBtn", &LevelHorizontalCell::unlockBtn);
    b.Field("btnCurrent", &LevelHorizontalCell::btnCurrent);
    b.Field("btnLocked", &LevelHorizontalCell::btnLocked);
    b.Field("levelCount", &LevelHorizontalCell::levelCount);
    b.Field("_levelIndex", &LevelHorizontalCell::_levelIndex);
}
