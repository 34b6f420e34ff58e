#pragma once
// Tab bars. Tab: a row of buttons, one view and one caption per tab; the selected tab's button is not
// interactable, its view is the one shown and its caption white (the others grey). Tab2Layer: tabs drawn in
// two layers, a bottom image and caption for unselected tabs and a front image and caption for the selected
// one. BePressed(i) selects tab i and tells onTabChanged.
//
// An index outside the tabs selects none of them (every tab shows unselected, no view is shown) and is still
// reported: a caller may use such an index to clear the selection.
//
//   tab->onTabChanged.Add([](int i) { Log::Info("tab " + std::to_string(i)); });
//   tab->BePressed(1);
#include <vector>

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

class Tab : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> tabs;
    int _index = 0;
    std::vector<engine::Ref<engine::GameObject>> views;
    std::vector<engine::Ref<engine::Text>> texts;
    engine::Event<void(int)> onTabChanged;

    void UpdateTab();
    void BePressed(int index);

    void Start() override { UpdateTab(); }
    static void Bind(engine::ComponentBinder<Tab>& b);
};

class Tab2Layer : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> bottomTab;
    std::vector<engine::Ref<engine::Text>> bottomText;
    std::vector<engine::Ref<engine::Image>> frontTab;
    std::vector<engine::Ref<engine::Text>> frontText;
    int _index = 0;
    std::vector<engine::Ref<engine::GameObject>> views;
    engine::Event<void(int)> onTabChanged;

    void UpdateTab();
    void BePressed(int index);

    void Start() override { UpdateTab(); }
    static void Bind(engine::ComponentBinder<Tab2Layer>& b);
};
