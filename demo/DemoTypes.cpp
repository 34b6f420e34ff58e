/*
 * Connects the type names written in data files to the component classes that implement them.
 * RegisterTypes also installs the stored-object loader, which fields such as Generator's template
 * and Launcher's projectile rely on, so it has to run before a scene using them is loaded.
 */
#include "demo/DemoTypes.h"

#include "demo/BaseActive.h"
#include "demo/Bomb.h"
#include "demo/Bullets.h"
#include "demo/CarControl.h"
#include "demo/CarGauge.h"
#include "demo/ClickMoveTo.h"
#include "demo/DemoDestroyMe.h"
#include "demo/Enemy.h"
#include "demo/FontCounter.h"
#include "demo/Generator.h"
#include "demo/KeyBoardControl.h"
#include "demo/Launcher.h"
#include "demo/MoveAhead.h"
#include "demo/MoveTowards.h"
#include "demo/TestSpawn.h"
#include "engine/core/ComponentBinder.h"

namespace VIZDemo {

// Each string must match the "type" value in data files exactly; renaming one here breaks the
// scenes that use it, while renaming a class doesn't.
void RegisterTypes() {
    using engine::ComponentTypes;
    StoredObject::RegisterLoader();
    ComponentTypes::Register<Enemy>("Enemy");
    ComponentTypes::Register<Bullets>("Bullets");
    ComponentTypes::Register<Bomb>("Bomb");
    ComponentTypes::Register<Generator>("Generator");
    ComponentTypes::Register<DemoDestroyMe>("DemoDestroyMe");
    ComponentTypes::Register<ClickMoveTo>("ClickMoveTo");
    ComponentTypes::Register<PressingMoveTo>("PressingMoveTo");
    ComponentTypes::Register<MoveAhead>("MoveAhead");
    ComponentTypes::Register<MoveTowards>("MoveTowards");
    ComponentTypes::Register<FontCounter>("FontCounter");
    // The Car namespace is left out of the registered name.
    ComponentTypes::Register<Car::CarControl>("CarControl");
    ComponentTypes::Register<Car::CarGauge>("CarGauge");
    ComponentTypes::Register<KeyBoardControl>("KeyBoardControl");
    ComponentTypes::Register<BaseActive>("BaseActive");
    ComponentTypes::Register<ActiveOneByOne>("ActiveOneByOne");
    ComponentTypes::Register<ActiveSequences>("ActiveSequences");
    ComponentTypes::Register<ActiveSwitcher>("ActiveSwitcher");
    ComponentTypes::Register<Launcher>("Launcher");
    ComponentTypes::Register<TestSpawn>("TestSpawn");
}

}  // namespace VIZDemo
