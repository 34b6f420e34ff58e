#pragma once
// The show/hide transition of a UI panel. Show and Hide start the effect and answer how many seconds it
// takes, so a caller can wait for a hide to finish before it switches the panel off.
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class BaseUIAction : public engine::Component {
public:
    virtual float Show() = 0;
    virtual float Hide() = 0;
};
