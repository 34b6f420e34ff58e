/*
 * Makes the shop's components known to the engine's type registry under string names.
 * RegisterTypes first runs the registration of the modules these types build on, then adds its own
 * types.
 */
#include "game/shop/ShopTypes.h"

#include "engine/controls/ControlsTypes.h"
#include "engine/core/ComponentBinder.h"
#include "game/shop/CharBuyTableview.h"
#include "game/shop/CharVerticalCell.h"
#include "game/shop/IncreasedText.h"
#include "game/shop/ShopAvatarCtrl.h"
#include "game/shop/ShopButtons.h"
#include "game/shop/coinUI.h"
#include "game/shop/levelVerticalCell.h"
#include "game/shop/mulExampleTableViewCell.h"
#include "ui/UIKitTypes.h"

namespace shop {

void RegisterTypes() {
    using engine::ComponentTypes;
    // The row cells bind TableViewCell as their base and the two shop buttons bind BtnExtension,
    // so both modules go in before the types below.
    engine::RegisterControlsTypes();
    ui::RegisterTypes();
    // Bases first: a subclass's Bind looks its base up.
    ComponentTypes::Register<mulExampleViewController>("mulExampleViewController");
    ComponentTypes::Register<levelSelectTableviewController>("levelSelectTableviewController");
    ComponentTypes::Register<CharBuyTableview>("CharBuyTableview");
    // Scene data names a component by this string, so renaming one means changing the scenes too.
    ComponentTypes::Register<LevelHorizontalCell>("LevelHorizontalCell");
    ComponentTypes::Register<CharHorizontalCell>("CharHorizontalCell");
    ComponentTypes::Register<mulHorizontalCell>("mulHorizontalCell");
    // GridRow needs no entry of its own, because the Bind of each row type names TableViewCell
    // directly.
    ComponentTypes::Register<levelVerticalCell>("levelVerticalCell");
    ComponentTypes::Register<CharVerticalCell>("CharVerticalCell");
    ComponentTypes::Register<mulExampleTableViewCell>("mulExampleTableViewCell");
    ComponentTypes::Register<coinUI>("coinUI");
    ComponentTypes::Register<AddCoinBtn>("AddCoinBtn");
    ComponentTypes::Register<rewardSkinBtn>("rewardSkinBtn");
    ComponentTypes::Register<ShopAvatarCtrl>("ShopAvatarCtrl");
    ComponentTypes::Register<IncreasedText>("IncreasedText");
}

}  // namespace shop
