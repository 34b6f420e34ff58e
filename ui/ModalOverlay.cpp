/*
 * Builds the backdrop from an image and a collider, using those already on the object or adding
 * its own. The two _isNew flags remember which were added, so that OnDestroy removes only those.
 * Clicks arrive through the object's EventTriggerListener and end in clickHandler.
 */
#include "ui/ModalOverlay.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "orbkit/utils/AssetManager.h"
#include "ui/EventTriggerListener.h"

namespace OrbKit::UI {

void ModalOverlay::Start() {
    // Must come before CreateCollider, which measures the rectangle that is stretched here.
    CreateView();
    if (addCollider) CreateCollider();
    // Passes the current state on to the parts just made, which an earlier SetEnabled could not
    // reach.
    SetEnabled(enabled());
}

void ModalOverlay::CreateView() {
    engine::Color kept = engine::Color::white();
    _view = GetComponent<engine::Image>();
    if (_view) {
        // An existing image keeps its own tint; a new one gets white, so the texture's colour
        // shows unchanged.
        kept = _view->color;
    } else {
        _view = gameObject()->AddComponent<engine::Image>();
        _isNewView = true;
    }
    auto texture = OrbKit::Utils::AssetManager::GetSmallTexture(color);
    _view->sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f});
    _view->color = kept;
    engine::EnsureRectTransform(*gameObject())
        ->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0}, engine::EnsureRectTransform(*gameObject())->pivot());
    EventTriggerListener::Get(gameObject())->onClick = [this](engine::GameObject* go) { OnClick(go); };
}

void ModalOverlay::CreateCollider() {
    _collider = GetComponent<engine::BoxCollider2D>();
    if (!_collider) {
        _collider = gameObject()->AddComponent<engine::BoxCollider2D>();
        _isNewCollider = true;
    }
    auto* rt = engine::EnsureRectTransform(*gameObject());
    const engine::Rect r = rt->rect();
    const engine::Vector3 local = rt->localPosition();
    _collider->size = {r.width, r.height};
    // Cancels the object's local position: at (30, -20) the offset is (-30, 20).
    _collider->offset = {-local.x, -local.y};
}

void ModalOverlay::SetEnabled(bool on) {
    Component::SetEnabled(on);
    if (_view) _view->SetEnabled(on);
    if (_collider) _collider->SetEnabled(on);
}

void ModalOverlay::OnClick(engine::GameObject*) {
    // Calls a copy, so the handler may replace clickHandler while it runs.
    if (auto handler = clickHandler) handler();
}

void ModalOverlay::OnDestroy() {
    if (_isNewView && _view) engine::Object::Destroy(_view.get());
    if (_isNewCollider && _collider) engine::Object::Destroy(_collider.get());
}

void ModalOverlay::Bind(engine::ComponentBinder<ModalOverlay>& b) {
    b.Field("color", &ModalOverlay::color);
    b.Field("addCollider", &ModalOverlay::addCollider);
}

}  // namespace OrbKit::UI
