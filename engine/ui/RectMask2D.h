#pragma once
// Clips the widgets below it (and its own) to its rectangle, for drawing and for the pointer: the viewport
// of a scroll view. Masks nest by intersection. (Also what a "Mask" does here: clipping is by rectangle.)
#include "engine/core/Component.h"

namespace engine {

template <typename T>
class ComponentBinder;

class RectMask2D : public Component {
public:
    RectMask2D() : Component(ComponentKind::RectMask) {}
    static void Bind(ComponentBinder<RectMask2D>& b);
};

}  // namespace engine
