#pragma once
// Keeps a popup's panel as tall as what it shows: the panel's top stays where the data puts it, and its
// bottom follows the lowest of its items that is shown, a margin below it. So the lose screen with one
// button has no empty half. The panel and the items are siblings with centred anchors (the screens' form).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class PanelFit : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    std::vector<engine::Ref<engine::GameObject>> items;
    float margin = 48;  // pixels between the lowest shown item and the panel's bottom edge

    // Fits the panel to the items shown now; also when the screen is shown and after every frame.
    void Fit();
    void OnEnable() override;
    void LateUpdate() override;
    static void Bind(engine::ComponentBinder<PanelFit>& b);
};
