/*
 * Ties the game's component classes to the string names by which engine data refers to them.
 * RegisterTypes does it in one flat pass: the UI kit's and the particle types first, then the
 * game's own, with the outcome names of WinState among them. The hook for the current level goes
 * in last.
 */
#include "game/GameTypes.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/EnumNames.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/render/RenderTypes.h"
#include "game/BaseCallAction.h"
#include "game/CharSkinCtrl.h"
#include "game/CharacterLife.h"
#include "game/ClearSceneData.h"
#include "game/GameServices.h"
#include "game/GameSounds.h"
#include "game/GameTracking.h"
#include "game/GiftBarFill.h"
#include "game/InitMgr.h"
#include "game/InitStarter.h"
#include "game/PanelFit.h"
#include "game/SaveFailureNotice.h"
#include "game/SendMsgBtn.h"
#include "game/SoundToggle.h"
#include "game/TimeLineMgr.h"
#include "game/VizSignals.h"
#include "game/skinMgr.h"
#include "ui/UIKitTypes.h"

namespace game {

void RegisterTypes() {
    using engine::ComponentTypes;
    ui::RegisterTypes();              // BtnExtension, the base of the choice buttons
    engine::RegisterParticleTypes();  // the levels' moving effects (prefabs/game/effects)
    // InitMgr::current() copies a template and relies on an InitMgr in that copy to register
    // itself in Awake, so this name has to be known before the first such call.
    ComponentTypes::Register<InitMgr>("InitMgr");
    ComponentTypes::Register<GiftBarFill>("GiftBarFill");
    ComponentTypes::Register<CharacterLife>("CharacterLife");
    ComponentTypes::Register<PanelFit>("PanelFit");
    ComponentTypes::Register<skinMgr>("skinMgr");
    ComponentTypes::Register<CharSkinCtrl>("CharSkinCtrl");
    ComponentTypes::Register<InitStarter>("InitStarter");
    ComponentTypes::Register<TimeLineMgr>("TimeLineMgr");
    // A choice's outcome by name in level files: "winState": "Lose".
    engine::EnumNames::Register<WinState>("WinState", {"None", "Win", "Lose"});
    // GameSounds looks for this component on a clicked button's object and plays Choice instead of
    // Tap when it finds one.
    ComponentTypes::Register<SendMsgBtn>("SendMsgBtn");
    ComponentTypes::Register<RewardSendMsgBtn>("RewardSendMsgBtn");
    ComponentTypes::Register<NoThanks>("NoThanks");
    ComponentTypes::Register<BaseCallAction>("BaseCallAction");
    ComponentTypes::Register<WinLoseCall>("WinLoseCall");
    ComponentTypes::Register<AnimiatorCall>("AnimiatorCall");
    ComponentTypes::Register<VIZSignalReciver>("VIZSignalReciver");
    ComponentTypes::Register<VizSignalMgr>("VizSignalMgr");
    // LoadLevelByIndex and LoadSceneByName are static and need no instance; the name serves the
    // component placed in the clearing scene.
    ComponentTypes::Register<ClearSceneData>("ClearSceneData");
    ComponentTypes::Register<GameTracking>("GameTracking");
    ComponentTypes::Register<SaveFailureNotice>("SaveFailureNotice");
    ComponentTypes::Register<GameSounds>("GameSounds");
    // A button that carries this component gets no click from GameSounds::Clicked.
    ComponentTypes::Register<SoundToggle>("SoundToggle");
    InstallCurrentLevelHook();
}

}  // namespace game
