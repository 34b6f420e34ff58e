#pragma once
// The UI kit's test fixture: an engine with every type the kit and its templates use registered, a
// screen-space canvas over the default 540 x 960 screen (scale 1, so canvas units are screen pixels),
// widgets placed by their lower-left corner, and the screen point at the centre of a widget.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITypes.h"
#include "l10n/L10nTypes.h"
#include "orbkit/actions/OrbActionsTypes.h"
#include "tests/support/EngineFixture.h"
#include "ui/UIKitTypes.h"

namespace uikittest {

class UIKitFixture : public test::EngineFixture {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        engine::RegisterUITypes();
        engine::RegisterPhysicsTypes();
        OrbKit::Actions::RegisterTypes();
        l10n::RegisterTypes();
        ui::RegisterTypes();
        EngineFixture::SetUp();
        MakeCanvas();
    }

    void TearDown() override {
        scripts_.clear();  // input devices go before the engine they feed
        EngineFixture::TearDown();
    }

    // A click whose press lands `frame` frames from now (1: the next frame stepped), released a frame later.
    void ClickAt(engine::Vector2 p, int frame = 1) { Script().Click(frame, p); }
    // A fresh scripted device: its frame 1 is the next frame stepped.
    engine::ScriptedInput& Script() {
        scripts_.push_back(std::make_unique<engine::ScriptedInput>());
        return *scripts_.back();
    }

    void MakeCanvas() { canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>(); }

    // A widget with an image whose lower-left corner is (x, y) of its parent's lower-left corner.
    engine::Ref<engine::GameObject> Widget(const std::string& name, float x, float y, float w, float h,
                                           engine::Transform* parent = nullptr) {
        auto g = engine::GameObject::Create(name, parent ? parent : canvas->transform());
        engine::EnsureRectTransform(*g)->SetLayout({0, 0}, {0, 0}, {x, y}, {w, h}, {0, 0});
        g->AddComponent<engine::Image>();
        return g;
    }

    // Where a screen-space widget's centre is on the screen (its world corners are screen pixels).
    static engine::Vector2 Centre(engine::GameObject& g) {
        engine::Vector3 corners[4];
        engine::EnsureRectTransform(g)->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }

    engine::Ref<engine::Canvas> canvas;

private:
    std::vector<std::unique_ptr<engine::ScriptedInput>> scripts_;
};

}  // namespace uikittest
