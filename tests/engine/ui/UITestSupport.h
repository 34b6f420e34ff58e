#pragma once
// Building blocks for UI tests: a screen-space canvas over the default 540 x 960 screen (scale 1, so canvas
// units are screen pixels), widgets placed by their screen rectangle, and a component that records the
// pointer events it receives.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITypes.h"
#include "tests/support/EngineFixture.h"

namespace uitest {

using namespace engine;

inline Ref<Canvas> MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto canvas = GameObject::Create(name)->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

// A rectangle whose lower-left corner is at (x, y) of its parent's lower-left corner.
inline RectTransform* Place(GameObject& g, float x, float y, float w, float h) {
    RectTransform* rt = EnsureRectTransform(g);
    rt->SetLayout({0, 0}, {0, 0}, {x, y}, {w, h}, {0, 0});
    return rt;
}

inline Ref<GameObject> Widget(Transform* parent, const std::string& name, float x, float y, float w, float h,
                              bool withImage = true) {
    auto g = GameObject::Create(name, parent);
    Place(*g, x, y, w, h);
    if (withImage) g->AddComponent<Image>();
    return g;
}

// Records every event it answers as "name:Event".
class Recorder : public EventTrigger {
public:
    std::vector<std::string>* log = nullptr;
    void Note(const char* what) {
        if (log) log->push_back(gameObject()->name() + ":" + what);
    }
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
    void OnSelect(BaseEventData&) override { Note("Select"); }
    void OnDeselect(BaseEventData&) override { Note("Deselect"); }
    void OnUpdateSelected(BaseEventData&) override { Note("UpdateSelected"); }
};

class UIFixture : public test::EngineFixture {
protected:
    void SetUp() override {
        RegisterUITypes();
        EngineFixture::SetUp();
    }
};

}  // namespace uitest
