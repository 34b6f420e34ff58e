/*
 * Draws tab bars from a single selected index. BePressed stores the index, has UpdateTab set each
 * entry again from it, and then notifies listeners. Nothing depends on the previous selection, so
 * UpdateTab may be called at any time after the lists or _index change.
 */
#include "ui/Tab.h"

#include <cstddef>

#include "engine/core/ComponentBinder.h"

namespace {

const engine::Color kSelectedCaption{1, 1, 1, 1};
const engine::Color kCaption{0.5f, 0.5f, 0.5f, 1};

// Shows the selected view only. Entries missing from a shorter list are skipped.
void ShowSelectedView(const std::vector<engine::Ref<engine::GameObject>>& views, int index) {
    for (size_t i = 0; i < views.size(); ++i)
        if (views[i]) views[i]->SetActive(static_cast<int>(i) == index);
}

// Gives null both for an index past the end and for an empty entry, so one test at the call covers
// both.
template <typename T>
T* At(const std::vector<engine::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

}  // namespace

void Tab::UpdateTab() {
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]) tabs[i]->SetInteractable(static_cast<int>(i) != _index);
    ShowSelectedView(views, _index);
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i]) texts[i]->color = static_cast<int>(i) == _index ? kSelectedCaption : kCaption;
}

void Tab::BePressed(int index) {
    // The index and the display are updated before the event, so a listener already sees the new
    // selection. Pressing the selected tab again notifies too.
    _index = index;
    UpdateTab();
    onTabChanged.Invoke(index);
}

void Tab::Bind(engine::ComponentBinder<Tab>& b) {
    b.Field("tabs", &Tab::tabs);
    b.Field("_index", &Tab::_index);
    b.Field("views", &Tab::views);
    b.Field("texts", &Tab::texts);
}

void Tab2Layer::UpdateTab() {
    // The length of bottomTab decides how many tabs are handled: with three bottom images, a
    // fourth front image or caption is left as it is.
    for (size_t i = 0; i < bottomTab.size(); ++i) {
        const bool selected = static_cast<int>(i) == _index;
        // Images are switched by component and captions by their whole object, so an image's
        // object stays active either way.
        if (auto* image = At(bottomTab, i)) image->SetEnabled(!selected);
        if (auto* caption = At(bottomText, i)) caption->gameObject()->SetActive(!selected);
        if (auto* image = At(frontTab, i)) image->SetEnabled(selected);
        if (auto* caption = At(frontText, i)) caption->gameObject()->SetActive(selected);
    }
    ShowSelectedView(views, _index);
}

void Tab2Layer::BePressed(int index) {
    _index = index;
    UpdateTab();
    onTabChanged.Invoke(index);
}

void Tab2Layer::Bind(engine::ComponentBinder<Tab2Layer>& b) {
    b.Field("bottomTab", &Tab2Layer::bottomTab);
    b.Field("bottomText", &Tab2Layer::bottomText);
    b.Field("frontTab", &Tab2Layer::frontTab);
    b.Field("frontText", &Tab2Layer::frontText);
    b.Field("_index", &Tab2Layer::_index);
    b.Field("views", &Tab2Layer::views);
}
