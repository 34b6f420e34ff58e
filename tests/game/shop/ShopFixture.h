#pragma once
// The shop tests' world: the game fixture's assets (its levels at build indices 1..28), a game manager and
// a skin catalogue made in the scene (so the manager's screens are whatever a test hands it), a
// screen-space canvas at scale 1 (canvas units are screen pixels), the shop's and the level select's real
// templates, and taps through the real input path.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/controls/ConfirmDialog.h"
#include "engine/controls/ControlsTypes.h"
#include "engine/core/Find.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Settings.h"
#include "engine/data/Resources.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/InitMgr.h"
#include "game/shop/ShopTypes.h"
#include "game/skinMgr.h"
#include "tests/game/GameFixture.h"
#include "ui/UIKitTypes.h"

namespace shoptest {

using namespace engine;

class ShopFixture : public test::GameFixture {
protected:
    Ref<InitMgr> mgr;
    Ref<Canvas> canvas;

    void SetUp() override {
        RegisterUITypes();
        RegisterControlsTypes();
        ui::RegisterTypes();
        game::RegisterTypes();
        shop::RegisterTypes();
        GameFixture::SetUp();
        Step(40);  // past the buttons' first debounce interval (0.5 s)
    }

    // The catalogue (skins with the ui atlas's shapes as icons) and the manager, as the game's template
    // would make them.
    void MakeGame(int skins = 14) {
        auto catalogue = Make("Skins");
        catalogue->SetActive(false);
        auto sm = catalogue->AddComponent<skinMgr>();
        for (int i = 0; i < skins; ++i)
            sm->skinDatas.push_back(
                {Sprite::Load(i % 2 ? "sprites/ui:star" : "sprites/ui:knob"), "Body" + std::to_string(i)});
        catalogue->SetActive(true);
        auto holder = Make("Mgr");
        holder->SetActive(false);
        mgr = holder->AddComponent<InitMgr>();
        holder->SetActive(true);
        canvas = Make("Canvas", holder->transform())->AddComponent<Canvas>();  // kept across loads with it
    }

    // A screen made from a template, filling a 500 x 700 panel in the middle of the 540 x 960 screen.
    Ref<GameObject> Open(const std::string& templatePath) {
        auto panel = Make("Panel", canvas->transform());
        EnsureRectTransform(*panel)->SetLayout({0, 0}, {1, 1}, {0, -40}, {-40, -260}, {0.5f, 0.5f});
        Instantiate(*Resources::LoadTemplate(templatePath), panel->transform());
        Step(2);  // the table view fills its rows at its first Update
        return panel;
    }

    template <typename T>
    std::vector<Ref<T>> Live() {
        return FindObjectsOfType<T>();
    }

    // A tap at the middle of the part of a widget that its masks leave in view, through the input path;
    // the frames after it let it land.
    void Tap(Component& widget, int settle = 3) {
        Rect r = WorldRect(*widget.transform());
        for (Transform* t = widget.transform()->parent(); t; t = t->parent())
            if (t->gameObject()->GetComponent<RectMask2D>()) {
                Rect m = WorldRect(*t);
                float xMin = std::max(r.xMin(), m.xMin()), yMin = std::max(r.yMin(), m.yMin());
                float xMax = std::min(r.xMax(), m.xMax()), yMax = std::min(r.yMax(), m.yMax());
                r = Rect(xMin, yMin, xMax - xMin, yMax - yMin);
            }
        ScriptedInput input;
        input.Click(1, {r.x + r.width / 2, r.y + r.height / 2});
        Step(2 + settle);
    }
    static Rect WorldRect(Transform& t) {
        Vector3 c[4];
        static_cast<RectTransform&>(t).GetWorldCorners(c);
        return Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
    }

    static int Stored(const std::string& key) { return Settings::GetInt(key, 0); }
};

}  // namespace shoptest
