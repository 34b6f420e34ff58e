#pragma once
// The UI kit's test fixture: an engine with the engine UI and the kit's types registered, a screen-space
// canvas over the default 540 x 960 screen (scale 1, so canvas units are screen pixels), and widgets placed
// by their lower-left corner.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITypes.h"
#include "tests/support/EngineFixture.h"
#include "ui/UIKitTypes.h"

namespace uikittest {

class UIKitFixture : public test::EngineFixture {
protected:
    void SetUp() override {
        engine::RegisterUITypes();
        ui::RegisterTypes();
        EngineFixture::SetUp();
        canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    }

    // A widget with an image whose lower-left corner is (x, y) of its parent's lower-left corner.
    engine::Ref<engine::GameObject> Widget(const std::string& name, float x, float y, float w, float h,
                                           engine::Transform* parent = nullptr) {
        auto g = engine::GameObject::Create(name, parent ? parent : canvas->transform());
        engine::EnsureRectTransform(*g)->SetLayout({0, 0}, {0, 0}, {x, y}, {w, h}, {0, 0});
        g->AddComponent<engine::Image>();
        return g;
    }

    engine::Ref<engine::Canvas> canvas;
};

}  // namespace uikittest
