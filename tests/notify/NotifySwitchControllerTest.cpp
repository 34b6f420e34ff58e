// The fading controller: what it collects, delays, the remembered alpha, and object switching.
#include "notify/NotifySwitchController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "notify/NotifyManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using NotifyManagerNS::NotifyManager;
using NotifyManagerNS::NotifySwitchController;

// A concrete controller for the tests. SetEvents does nothing here, so the fader answers to the
// two event names that SetUp writes into its fields.
class Fader : public NotifySwitchController {
public:
    void SetEvents() override {}
};

class NotifySwitchControllerTest : public test::EngineFixture {
protected:
    // The frame time in seconds. Because the steps are exact, the tests can compare alphas with
    // EXPECT_EQ instead of a tolerance.
    static constexpr float kQuarter = 0.25f;  // exact in binary, as are the alphas below

    void Configure(engine::EngineConfig&) override { engine::RegisterUITypes(); }

    // Leaves the fader configured but not yet stepped: a test changes its fields first, then runs
    // one frame, in which the fader collects its graphics.
    void SetUp() override {
        EngineFixture::SetUp();
        image = Make("image")->AddComponent<engine::Image>();
        fader = Make("fader")->AddComponent<Fader>();
        // NotifyManager is one shared instance, so event names built from the test's name keep
        // each test's posts to its own fader.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fader->activeEventName = test + ".show";
        fader->inactiveEventName = test + ".hide";
        fader->images = {image};
        fader->fadeSpeed = 1;  // a quarter of alpha per frame
    }

    // Show and Hide go through NotifyManager, so a fade seen after them also proves the fader's
    // subscription.
    void Show() { NotifyManager::Post(fader->activeEventName); }
    void Hide() { NotifyManager::Post(fader->inactiveEventName); }
    float Alpha() const { return image->color.a; }

    engine::Ref<engine::Image> image;
    engine::Ref<Fader> fader;
};

TEST_F(NotifySwitchControllerTest, AFullFadeAtTheDefaultSpeedTakesAboutTenSeconds) {
    // Each frame takes 0.1 * 0.25 = 0.025 off: 38 frames leave about 0.05, and 42 pass the 40
    // needed. 0.1 is not exact in binary, hence the bounds instead of equality.
    fader->fadeSpeed = 0.1f;
    Step(1, kQuarter);
    Hide();
    EXPECT_FALSE(fader->IsOn);
    Step(38, kQuarter);  // 9.5 s
    EXPECT_GT(Alpha(), 0.0f);
    Step(4, kQuarter);  // 10.5 s
    EXPECT_LE(Alpha(), 0.0f);
    EXPECT_TRUE(image->gameObject()->activeSelf());  // objects are left alone by default
}

TEST_F(NotifySwitchControllerTest, FadesStepOncePerFrameFromTheFrameTheirDelayEnds) {
    // Two frames of wait before a fade-out and one before a fade-in. The first step falls in the
    // frame that ends the wait, so the hide shows 0.75 in its second frame and the show in its
    // first.
    fader->fadeDelay = 2 * kQuarter;
    fader->showDelay = kQuarter;
    fader->fadeOpacity = 0.5f;
    Step(1, kQuarter);
    Hide();
    Step(1, kQuarter);
    EXPECT_EQ(Alpha(), 1.0f);
    Step(1, kQuarter);  // the wait ends and the first step is taken
    EXPECT_EQ(Alpha(), 0.75f);
    Step(3, kQuarter);
    EXPECT_EQ(Alpha(), 0.5f);  // stops at fadeOpacity

    Show();
    Step(1, kQuarter);
    EXPECT_EQ(Alpha(), 0.75f);
    Step(3, kQuarter);
    EXPECT_EQ(Alpha(), 1.0f);
}

// A hide records the alpha it finds as the level the next show restores, so interrupting a fade-in
// at 0.5 lowers the ceiling from 1 to 0.5.
TEST_F(NotifySwitchControllerTest, HidingHalfwayThroughAFadeInRemembersThePartlyRestoredAlpha) {
    Step(1, kQuarter);
    Hide();
    Step(5, kQuarter);
    ASSERT_EQ(Alpha(), 0.0f);
    Show();
    Step(2, kQuarter);
    ASSERT_EQ(Alpha(), 0.5f);

    Hide();  // stops the fade-in
    Step(3, kQuarter);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(fader->graphicSet()[0]->originalOpacity, 0.5f);
    Show();
    // Two frames reach 0.5; the other six would expose a climb beyond it.
    Step(8, kQuarter);
    EXPECT_EQ(Alpha(), 0.5f);  // not back to 1
}

TEST_F(NotifySwitchControllerTest, EveryShowOrHideStopsTheFadesStillRunning) {
    Step(1, kQuarter);
    Hide();
    Step(1, kQuarter);
    EXPECT_EQ(Alpha(), 0.75f);
    // If the fade-out were still running, its quarter would cancel the fade-in's and alpha would
    // stay at 0.75.
    Show();
    Step(1, kQuarter);
    EXPECT_EQ(Alpha(), 1.0f);  // one fade-in step, and no fade-out step any more
    Step(3, kQuarter);
    EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(NotifySwitchControllerTest, ShowAndHideCalledDirectlyActLikeTheirNotifications) {
    Step(1, kQuarter);
    fader->Hide();
    EXPECT_FALSE(fader->IsOn);
    Step(1, kQuarter);
    EXPECT_EQ(Alpha(), 0.75f);
    fader->Show();
    EXPECT_TRUE(fader->IsOn);
    Step(1, kQuarter);
    EXPECT_EQ(Alpha(), 1.0f);
    NotifyManager::Post("someone else's event");
    EXPECT_TRUE(fader->IsOn);
}

TEST_F(NotifySwitchControllerTest, CollectsRootsWithTheirActiveDescendantsThenImagesThenTexts) {
    auto root = Make("root");
    auto onRoot = root->AddComponent<engine::Image>();
    auto child = Make("child", root->transform())->AddComponent<engine::Text>();
    auto hidden = Make("hidden", root->transform());
    hidden->AddComponent<engine::Image>();
    hidden->SetActive(false);
    auto label = Make("label")->AddComponent<engine::Text>();
    // The empty references in both lists must be skipped without leaving an entry, which the count
    // of four checks along with the inactive child.
    fader->fadeRoots = {root, engine::Ref<engine::GameObject>()};
    fader->images = {image, engine::Ref<engine::Image>()};
    fader->texts = {label};
    image->color.a = 0.75f;
    Step(1, kQuarter);

    const auto& set = fader->graphicSet();
    ASSERT_EQ(set.size(), 4u);
    EXPECT_EQ(set[0]->graphic, engine::Ref<engine::Graphic>(onRoot));
    EXPECT_EQ(set[1]->graphic, engine::Ref<engine::Graphic>(child));
    EXPECT_EQ(set[2]->graphic, engine::Ref<engine::Graphic>(image));
    EXPECT_EQ(set[3]->graphic, engine::Ref<engine::Graphic>(label));
    EXPECT_EQ(set[2]->originalOpacity, 0.75f);
    EXPECT_TRUE(set[2]->originalActive);
}

TEST_F(NotifySwitchControllerTest, AWidgetCollectedTwiceFadesTwice) {
    // The image is now reached both as a root and through the images list; duplicates are kept, so
    // one frame takes 2 * 0.25 off.
    fader->fadeRoots = {image->gameObject()};
    Step(1, kQuarter);
    ASSERT_EQ(fader->graphicSet().size(), 2u);
    Hide();
    Step(1, kQuarter);
    EXPECT_EQ(Alpha(), 0.5f);  // two routines each took a quarter off
}

TEST_F(NotifySwitchControllerTest, StartingHiddenOnlySwitchesObjectsOffWhenItControlsThem) {
    fader->IsOn = false;
    Step(1, kQuarter);
    EXPECT_TRUE(image->gameObject()->activeSelf());
    EXPECT_EQ(Alpha(), 1.0f);  // visible until the first hide
    Step(4, kQuarter);
    EXPECT_EQ(Alpha(), 1.0f);
    // IsOn is already false here, yet the hide still starts a fade: the flag does not gate it.
    Hide();
    Step(1, kQuarter);
    EXPECT_EQ(Alpha(), 0.75f);
}

TEST_F(NotifySwitchControllerTest, ControllingObjectsSwitchesThemOffAfterAFadeOutAndBackBeforeAFadeIn) {
    auto second = Make("second")->AddComponent<engine::Image>();
    second->gameObject()->SetActive(false);
    fader->images = {image, second};
    fader->IsCtrlObjectActive = true;
    fader->IsOn = false;
    Step(1, kQuarter);
    EXPECT_FALSE(image->gameObject()->activeSelf());  // started hidden

    // Switched on by hand because the hide records each object's active flag. Left off, the image
    // would be remembered as off, like the second one, and the show would not bring it back.
    image->gameObject()->SetActive(true);
    Hide();
    Step(4, kQuarter);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_TRUE(image->gameObject()->activeSelf());  // the frame after the last step
    Step(1, kQuarter);
    EXPECT_FALSE(image->gameObject()->activeSelf());

    Show();
    Step(1, kQuarter);
    EXPECT_TRUE(image->gameObject()->activeSelf());    // its remembered flag
    EXPECT_FALSE(second->gameObject()->activeSelf());  // was off when the fade-out began
    EXPECT_EQ(Alpha(), 0.25f);
}

// The destroyed widget's fade ends quietly (its entry stays, testing as gone), while the others fade on,
// out and back in, as if it had never been there.
TEST_F(NotifySwitchControllerTest, AWidgetDestroyedMidFadeEndsItsFade) {
    auto survivor = Make("survivor")->AddComponent<engine::Image>();
    // The widget to be destroyed comes first, so the fader has to get past its dead entry to reach
    // the survivor.
    fader->images = {image, survivor};
    Step(1, kQuarter);
    Hide();
    Step(1, kQuarter);
    ASSERT_EQ(survivor->color.a, 0.75f);
    engine::Object::Destroy(image->gameObject());
    Step(3, kQuarter);
    EXPECT_EQ(survivor->color.a, 0.0f);
    ASSERT_EQ(fader->graphicSet().size(), 2u);
    EXPECT_FALSE(fader->graphicSet()[0]->graphic);
    fader->Show();
    Step(1, kQuarter);
    EXPECT_EQ(survivor->color.a, 0.25f);
    Step(3, kQuarter);
    EXPECT_EQ(survivor->color.a, 1.0f);
    EXPECT_TRUE(fader->IsOn);
}

TEST_F(NotifySwitchControllerTest, UnsubscribesWhenDestroyed) {
    Step(1, kQuarter);
    // Copied because the fader's own field can't be relied on once it is destroyed.
    const std::string hide = fader->inactiveEventName;
    EXPECT_EQ(NotifyManager::Instance().ListenerCount(hide), 1u);
    engine::Object::Destroy(fader->gameObject());
    // The count is read after a frame has passed, which gives the destruction time to take effect.
    Step(1, kQuarter);
    EXPECT_EQ(NotifyManager::Instance().ListenerCount(hide), 0u);
}

}  // namespace
