// The UI walk under a full-screen cover: which widgets certainly cover the screen, that the root canvases
// wholly under one are left out while everything seen or hit stays as a whole walk has it, and that the
// event system's hits do not change.
#include <gmock/gmock.h>

#include <functional>

#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIRenderList.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using ::testing::ElementsAre;
using uitest::Widget;

namespace {

std::shared_ptr<Sprite> Solid(int w = 4, int h = 4) {
    return Sprite::Create(std::make_shared<Texture2D>(w, h, Color::white()), {0, 0, float(w), float(h)},
                          {0.5f, 0.5f}, 100);
}

// A running level's UI under a full-screen menu on the 540 x 960 screen.
class UIRenderListTest : public uitest::UIFixture {
protected:
    Ref<Canvas> level, menu;
    Ref<GameObject> panel;
    void SetUp() override {
        UIFixture::SetUp();
        BuildScene();
    }
    void BuildScene() {
        level = uitest::MakeCanvas("Level", 0);
        Widget(level->transform(), "LevelBack", 0, 0, 540, 960);
        Widget(level->transform(), "LevelButton", 100, 100, 100, 50);
        Widget(level->transform(), "Edge", -50, 100, 100, 100);  // reaches past the screen's left edge
        menu = uitest::MakeCanvas("Menu", 5);
        panel = Widget(menu->transform(), "Panel", 0, 0, 540, 960);
        Widget(menu->transform(), "Row", 100, 100, 100, 50);
    }

    // Names of the widgets in drawing order, back to front.
    static std::vector<std::string> Drawn(UIRenderList::Extent extent) {
        UIRenderList& list = UIRenderList::Current();
        list.Build(extent);
        std::vector<std::string> names;
        for (size_t i : list.order())
            for (const UIDrawItem& item : list.batches()[i].items)
                names.push_back(item.graphic->gameObject()->name());
        return names;
    }
    std::string TopHitAt(Vector2 p) {
        ScriptedInput script;
        script.PointerMove(1, p);
        Step(1);
        const auto& hit = EventSystem::current()->pointer().pointerCurrentRaycast.gameObject;
        return hit ? hit->name() : "";
    }
};

TEST_F(UIRenderListTest, OnlyAWidgetThatCertainlyCoversTheScreenLeavesWhatIsUnderItOut) {
    struct Case {
        const char* what;
        std::function<void(GameObject& panel)> change;
        bool covers;
    };
    const Case cases[] = {
        {"opaque plain panel", [](GameObject&) {}, true},
        {"larger than the screen", [](GameObject& p) { uitest::Place(p, -10, -10, 600, 1000); }, true},
        {"mirrored",
         [](GameObject& p) {
             uitest::Place(p, 540, 0, 540, 960);
             p.transform()->SetLocalScale({-1, 1, 1});
         },
         true},
        {"turned at a slant",
         [](GameObject& p) {
             uitest::Place(p, -800, -600, 2000, 2000);
             p.transform()->SetLocalEulerAngles({0, 0, 45});
         },
         false},
        {"a pixel short", [](GameObject& p) { uitest::Place(p, 0, 0, 540, 959); }, false},
        {"translucent", [](GameObject& p) { p.GetComponent<Image>()->color.a = 0.99f; }, false},
        {"tinted translucent",
         [](GameObject& p) {
             p.GetComponent<Image>()->SetTint({1, 1, 1, 0.5f});
         },
         false},
        {"behind a group's alpha", [](GameObject& p) { p.AddComponent<CanvasGroup>()->alpha = 0.9f; }, false},
        {"with a sprite", [](GameObject& p) { p.GetComponent<Image>()->sprite = Solid(); }, false},
        {"filled", [](GameObject& p) { p.GetComponent<Image>()->type = Image::Type::Filled; }, false},
        {"not a raycast target", [](GameObject& p) { p.GetComponent<Image>()->raycastTarget = false; },
         false},
        {"in a group that lets the pointer through",
         [](GameObject& p) { p.AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
        {"under a mask", [](GameObject& p) { p.AddComponent<RectMask2D>(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        level->gameObject()->SetActive(false);
        menu->gameObject()->SetActive(false);
        BuildScene();
        c.change(*panel);
        Step(1);
        const auto whole = Drawn(UIRenderList::Extent::Everything);
        ASSERT_THAT(whole, ElementsAre("LevelBack", "LevelButton", "Edge", "Panel", "Row"));
        const auto seen = Drawn(UIRenderList::Extent::Seen);
        EXPECT_EQ(UIRenderList::Current().leftOutUnderCover(), c.covers);
        if (c.covers)
            EXPECT_THAT(seen, ElementsAre("Panel", "Row"));
        else
            EXPECT_EQ(seen, whole);
    }
}

TEST_F(UIRenderListTest, UnderACoverTheTopHitStaysAndRaycastAllStillFindsEverything) {
    EXPECT_EQ(TopHitAt({150, 125}), "Row");
    EXPECT_EQ(TopHitAt({300, 500}), "Panel");
    EXPECT_TRUE(UIRenderList::Current().leftOutUnderCover());
    EXPECT_THAT(Drawn(UIRenderList::Extent::Seen), ElementsAre("Panel", "Row"));
    // Off the screen the cover catches nothing: what lies under it is looked at after all.
    EXPECT_EQ(TopHitAt({-20, 150}), "Edge");

    std::vector<std::string> names;
    for (const RaycastResult& r : EventSystem::current()->RaycastAll({150, 125}))
        names.push_back(r.gameObject->name());
    EXPECT_THAT(names, ElementsAre("Row", "Panel", "LevelButton", "LevelBack"));
}

TEST_F(UIRenderListTest, ARootHoldingACanvasThatSortsOnItsOwnIsWalkedUnderACover) {
    auto holder = Widget(level->transform(), "BadgeCanvas", 0, 0, 540, 960, false);
    auto badgeCanvas = holder->AddComponent<Canvas>();
    badgeCanvas->overrideSorting = true;
    badgeCanvas->sortingOrder = 10;  // above the menu
    Widget(holder->transform(), "Badge", 400, 800, 40, 40);
    Step(1);
    EXPECT_THAT(Drawn(UIRenderList::Extent::Seen),
                ElementsAre("LevelBack", "LevelButton", "Edge", "Panel", "Row", "Badge"));
    EXPECT_FALSE(UIRenderList::Current().leftOutUnderCover());
    EXPECT_EQ(TopHitAt({410, 810}), "Badge");

    badgeCanvas->sortingOrder = -1;  // under the level's own widgets: still walked as a whole walk has it
    EXPECT_EQ(Drawn(UIRenderList::Extent::Seen), Drawn(UIRenderList::Extent::Everything));
    EXPECT_THAT(Drawn(UIRenderList::Extent::Seen).front(), "Badge");

    holder->SetActive(false);
    EXPECT_THAT(Drawn(UIRenderList::Extent::Seen), ElementsAre("Panel", "Row"));
}

TEST_F(UIRenderListTest, CanvasesOfEqualSortingKeepTheirHierarchyOrderUnderAndOverACover) {
    // A second menu at the same sorting as the first, later in the hierarchy: it draws over it.
    auto second = uitest::MakeCanvas("Second", 5);
    Widget(second->transform(), "Toast", 0, 0, 100, 100);
    auto under = uitest::MakeCanvas("Under", 5);
    under->transform()->SetAsFirstSibling();  // same sorting, first in the hierarchy: under the cover
    Widget(under->transform(), "Hidden", 0, 0, 100, 100);
    Step(1);
    EXPECT_THAT(Drawn(UIRenderList::Extent::Everything),
                ElementsAre("LevelBack", "LevelButton", "Edge", "Hidden", "Panel", "Row", "Toast"));
    EXPECT_THAT(Drawn(UIRenderList::Extent::Seen), ElementsAre("Panel", "Row", "Toast"));
    EXPECT_EQ(TopHitAt({50, 50}), "Toast");
}

TEST_F(UIRenderListTest, AWorldSpaceCanvasMapsItsCornersThroughItsCamera) {
    auto eye = Make("Camera");
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition({1, 2, -10});
    eye->AddComponent<Camera>()->orthographicSize = 5;
    auto world = uitest::MakeCanvas("World", 20);
    world->renderMode = RenderMode::WorldSpace;
    world->transform()->SetLocalScale({0.01f, 0.01f, 1});
    auto sign = Widget(world->transform(), "Sign", 10, 20, 200, 100);
    Step(1);
    UIRenderList& list = UIRenderList::Current();
    list.Build(UIRenderList::Extent::Everything);
    const UIDrawItem* found = nullptr;
    for (const UICanvasBatch& b : list.batches())
        for (const UIDrawItem& item : b.items)
            if (item.graphic->gameObject() == sign.get()) found = &item;
    ASSERT_NE(found, nullptr);
    Vector3 w[4];
    sign->GetComponent<RectTransform>()->GetWorldCorners(w);
    for (int i = 0; i < 4; ++i) {
        const Vector2 expected = world->WorldToScreen(w[i]);
        EXPECT_TRUE(found->corners[i].Exactly(expected)) << i;
        EXPECT_FALSE(found->corners[i].Exactly({w[i].x, w[i].y})) << i;  // the camera did map it
    }
}

// The level's widgets and its menu in one canvas: walked from the top down, the canvas stops at the menu's
// panel and what lies under it in the same canvas is left out too.
TEST_F(UIRenderListTest, InsideOneCanvasWhatLiesUnderTheCoverIsLeftOut) {
    level->gameObject()->SetActive(false);
    menu->gameObject()->SetActive(false);
    auto screen = uitest::MakeCanvas("Screen", 0);
    Widget(screen->transform(), "Back", 0, 0, 540, 900);
    auto hud = Widget(screen->transform(), "Hud", 0, 0, 540, 960, false);
    Widget(hud->transform(), "Score", 10, 10, 100, 50);
    Widget(hud->transform(), "Edge", -50, 100, 100, 100);  // reaches past the screen's left edge
    auto popups = Widget(screen->transform(), "Popups", 0, 0, 540, 960, false);
    Widget(popups->transform(), "Hint", 300, 300, 50, 50);
    auto sheet = Widget(popups->transform(), "Sheet", 0, 0, 540, 960);
    Widget(sheet->transform(), "Row", 100, 100, 100, 50);
    Widget(screen->transform(), "Toast", 0, 0, 100, 100);
    Step(1);
    EXPECT_THAT(Drawn(UIRenderList::Extent::Everything),
                ElementsAre("Back", "Score", "Edge", "Hint", "Sheet", "Row", "Toast"));
    EXPECT_THAT(Drawn(UIRenderList::Extent::Seen), ElementsAre("Sheet", "Row", "Toast"));
    EXPECT_TRUE(UIRenderList::Current().leftOutUnderCover());
    EXPECT_EQ(TopHitAt({150, 125}), "Row");
    EXPECT_EQ(TopHitAt({50, 50}), "Toast");
    EXPECT_EQ(TopHitAt({310, 310}), "Sheet");
    EXPECT_EQ(TopHitAt({-20, 150}), "Edge");
    std::vector<std::string> names;
    for (const RaycastResult& r : EventSystem::current()->RaycastAll({20, 20}))
        names.push_back(r.gameObject->name());
    EXPECT_THAT(names, ElementsAre("Toast", "Sheet", "Score", "Back"));

    // Widgets keep their places in the drawing order of what is walked.
    Drawn(UIRenderList::Extent::Seen);
    EXPECT_EQ(sheet->GetComponent<Image>()->depth(), 0);
    sheet->GetComponent<Image>()->color.a = 0.5f;  // no longer a cover: everything again
    EXPECT_EQ(Drawn(UIRenderList::Extent::Seen), Drawn(UIRenderList::Extent::Everything));
    EXPECT_FALSE(UIRenderList::Current().leftOutUnderCover());
    EXPECT_EQ(sheet->GetComponent<Image>()->depth(), 4);
}

}  // namespace
