#pragma once
// The base of the controls (Button, Toggle, Slider): whether it takes the pointer (its own interactable
// flag and those of the canvas groups above), its state (normal, highlighted, pressed, selected, disabled)
// and the colour tint each state lays over its target graphic.
//
//   button->SetInteractable(false);                   // greyed, ignores the pointer
//   button->colors.pressedColor = Color(0.6f, 0.6f, 0.6f);
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"

namespace engine {

template <typename T>
class ComponentBinder;
template <typename T>
class FieldList;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    static void BindFields(FieldList<ColorBlock>& f);
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Its own flag and every canvas group above it allow interaction.
    bool IsInteractable() const;
    State currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;  // follows canvas-group changes
    static void Bind(ComponentBinder<Selectable>& b);

protected:
    void ApplyState(bool instant);

private:
    bool interactable_ = true;
    bool pointerInside_ = false, pointerDown_ = false, selected_ = false;
    State shown_ = State::Normal;
    bool shownValid_ = false;
};

}  // namespace engine
