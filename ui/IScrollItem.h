#pragma once
// The base of the items of a scrolled list: finds its own UI rectangle when created; SetIndex tells it
// which entry of the list it now shows.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class IScrollItem : public engine::Component {
public:
    engine::Ref<engine::RectTransform> Rect;

    virtual void SetIndex(int n) = 0;

    void Awake() override { Rect = GetComponent<engine::RectTransform>(); }
    static void Bind(engine::ComponentBinder<IScrollItem>& b);
};
