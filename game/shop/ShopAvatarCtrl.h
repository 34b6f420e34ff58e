#pragma once
// The shop's preview-avatar holder: remembers which skin the preview shows (currentIndex) and keeps it the
// worn one. Registers itself as current when created.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class ShopAvatarCtrl : public engine::Component {
public:
    static engine::Ref<ShopAvatarCtrl>& current();

    engine::Ref<engine::GameObject> notEnough, buySuccess;  // scene data only
    int currentIndex = 0;

    void UpdatePlayer(int index);
    void ModifyPlayer();

    void Awake() override;
    static void Bind(engine::ComponentBinder<ShopAvatarCtrl>& b);
};
