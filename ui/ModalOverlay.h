#pragma once
// Turns its UI object into a full-size backdrop that catches every press below a dialog: it draws a
// flat-coloured image stretched over its parent and (with addCollider) a 2D box collider over the same
// rectangle for world-space touches. Clicks on it raise clickHandler.
//
//   {"type": "ModalOverlay", "fields": {"color": [0, 0, 0, 0.6]}}
//   overlay->clickHandler = [] { dialog->Nocall(); };
//   overlay->SetEnabled(false);        // stops both drawing and catching
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Image.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace OrbKit::UI {

class ModalOverlay : public engine::Component {
public:
    engine::Ref<engine::Image> _view;
    bool _isNewView = false;
    engine::Ref<engine::BoxCollider2D> _collider;
    bool _isNewCollider = false;
    engine::Color color{0, 0, 0, 0.5f};
    bool addCollider = true;
    std::function<void()> clickHandler;

    bool enabled() const { return Component::enabled(); }
    // Switches the component, its view and its collider together.
    void SetEnabled(bool on);

    void Start() override;
    void OnDestroy() override;
    static void Bind(engine::ComponentBinder<ModalOverlay>& b);

private:
    void CreateView();
    void CreateCollider();
    void OnClick(engine::GameObject*);
};

}  // namespace OrbKit::UI
