#pragma once
// One skin of the shop: its icon, its price while it is not owned, and the selected background when it is
// the worn skin. A tap wears an owned skin, buys one the balance can pay for (400 coins) and wears it, or
// opens the "Not enough money" dialog.
//
//   cell->UpdateCell(3);   // icon of skin 3, "400" unless "SKIN_INDEX3" is set
//   cell->BtnPressed();
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class CharHorizontalCell : public engine::Component {
public:
    static constexpr int price = 400;

    // Raised when the worn skin changed: every skin cell refreshes its background.
    static engine::Event<void()>& updateBG();

    engine::Ref<engine::Button> btnPress;
    engine::Ref<engine::GameObject> normalBg, selectBg;
    engine::Ref<engine::Text> freeText, moneyText;
    engine::Ref<engine::Image> skin_image;
    int curSkinIndex = 0;
    bool hasGot = false;

    void UpdateCell(int i);
    void UpdateBG();
    void BtnPressed();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    static void Bind(engine::ComponentBinder<CharHorizontalCell>& b);
};
