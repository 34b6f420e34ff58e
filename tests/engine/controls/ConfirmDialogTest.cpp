// The shared confirm dialog: a request shows at once, requests made while one is visible wait in order,
// each button runs its callback once and closes the dialog; fades run in real time.
#include <gmock/gmock.h>

#include "engine/controls/ConfirmDialog.h"
#include "engine/controls/ControlsTypes.h"
#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Drives the one shared dialog through its chained setters and Show, then reads its state and the
// texts, colour and activity of the objects under it. A press runs the request's callback at once,
// but the dialog gives way to the next request only in a later Step. Callbacks append to calls, so
// one assertion checks both which of them ran and in what order. Buttons are pressed either
// directly, with PressPositive and PressClose, or by a scripted pointer aimed at their centres.
class ConfirmDialogTest : public uitest::UIFixture {
protected:
    std::vector<std::string> calls;
    void SetUp() override {
        RegisterControlsTypes();
        UIFixture::SetUp();
    }
    ConfirmDialog& D() { return ConfirmDialog::Instance(); }
    Delegate<void()> Note(std::string what) {
        // The text is captured by value because the callback runs after Note has returned.
        return [this, what] { calls.push_back(what); };
    }
    Vector2 CentreOf(const std::string& path) {
        // The path must exist and lead to a RectTransform, since neither result is checked.
        // Corners 0 and 2 are opposite, so their mean is the centre.
        Transform* t = D().transform()->Find(path);
        Vector3 c[4];
        dynamic_cast<RectTransform*>(t)->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    std::string TextAt(const std::string& path) {
        return D().transform()->Find(path)->gameObject()->GetComponent<Text>()->text;
    }
};

TEST_F(ConfirmDialogTest, ShowFadesInTheDescribedDialog) {
    D().SetTitle("Not enough money")
        .SetMessage("You need 400 cash to unlock current skin.")
        .SetFadeDuration(0.6f)
        .Show();
    EXPECT_TRUE(D().isShowing());
    EXPECT_EQ(TextAt("DialogCanvas/Window/Title"), "Not enough money");
    EXPECT_EQ(TextAt("DialogCanvas/Window/Message"), "You need 400 cash to unlock current skin.");
    EXPECT_EQ(TextAt("DialogCanvas/Window/Buttons/Positive/Label"), "OK");
    Time::SetTimeScale(0);  // a paused game still fades its dialogs
    // 18 frames of 1/60 s are 0.3 s, half of the 0.6 s fade. The next 18 finish it, and alpha must
    // then be exactly 1.
    Step(18, 1.0f / 60);
    EXPECT_NEAR(D().alpha(), 0.5f, 1e-3f);
    Step(18, 1.0f / 60);
    EXPECT_EQ(D().alpha(), 1.0f);
}

TEST_F(ConfirmDialogTest, RequestsWaitInOrderAndEachCallbackRunsOnce) {
    // Shown at once and so not counted as queued: three requests leave two waiting.
    D().SetTitle("one").SetFadeDuration(0).SetOnPositive(Note("one ok")).Show();
    D().SetTitle("two").SetFadeDuration(0).SetOnClose(Note("two closed")).Show();
    D().SetTitle("three").SetOnPositive(Note("three ok")).Show();
    EXPECT_EQ(D().shownTitle(), "one");
    EXPECT_EQ(D().queuedCount(), 2);
    D().PressPositive();
    D().PressPositive();  // a second press while closing is ignored
    EXPECT_THAT(calls, ElementsAre("one ok"));
    EXPECT_TRUE(D().isClosing());
    Step();
    EXPECT_EQ(D().shownTitle(), "two");
    D().PressPositive();  // no positive callback on this one: it just closes
    Step();
    EXPECT_EQ(D().shownTitle(), "three");
    D().PressClose();
    // This request did not set its fade to 0, so it gets 30 frames to fade out.
    Step(30);
    EXPECT_FALSE(D().isShowing());
    // Neither "two closed" nor "three ok" has run: the second request was answered with the
    // positive button and the third with the close one.
    EXPECT_THAT(calls, ElementsAre("one ok"));
    EXPECT_EQ(D().queuedCount(), 0);
}

TEST_F(ConfirmDialogTest, ButtonsAnswerThroughThePointer) {
    D().SetTitle("Pick").SetFadeDuration(0).SetOnPositive(Note("ok")).SetOnClose(Note("close")).Show();
    D().SetTitle("Again").SetFadeDuration(0).SetOnClose(Note("again closed")).Show();
    Step();
    ScriptedInput script;
    script.Click(1, CentreOf("DialogCanvas/Window/Buttons/Positive"));
    // Three frames leave room for the press, the release and the change to the next request.
    Step(3);
    EXPECT_THAT(calls, ElementsAre("ok"));
    EXPECT_EQ(D().shownTitle(), "Again");
    ScriptedInput negative;
    // The negative button runs the callback given to SetOnClose.
    negative.Click(1, CentreOf("DialogCanvas/Window/Buttons/Negative"));
    Step(3);
    EXPECT_THAT(calls, ElementsAre("ok", "again closed"));
    EXPECT_FALSE(D().isShowing());
}

TEST_F(ConfirmDialogTest, TheDimmedScreenTakesPressesMeantForWhatIsBehind) {
    auto canvas = uitest::MakeCanvas();
    auto behind = uitest::Widget(canvas->transform(), "Behind", 0, 0, 540, 960)->AddComponent<Button>();
    int pressed = 0;
    behind->onClick.Add([&] { ++pressed; });
    D().SetFadeDuration(0).Show();
    Step();
    ScriptedInput script;
    // The point lies inside the large button behind but on none of the dialog's own, so the press
    // must neither reach the one nor close the other.
    script.Click(1, {20, 20});
    Step(3);
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(D().isShowing());
}

TEST_F(ConfirmDialogTest, EveryShowStartsAFreshDescription) {
    D().SetTitle("styled")
        .ShowButtons(false)
        .SetButtonColor(DialogButtonColor::Red)
        .SetNegativeButtonText("No")
        .SetPositiveButtonText("Yes")
        .SetFadeDuration(0)
        .Show();
    EXPECT_FALSE(D().transform()->Find("DialogCanvas/Window/Buttons")->gameObject()->activeSelf());
    D().PressClose();
    // No setter is called before this Show, so the values read below are defaults and nothing of
    // the styled request may remain.
    D().Show();
    Step(30);
    EXPECT_TRUE(D().transform()->Find("DialogCanvas/Window/Buttons")->gameObject()->activeSelf());
    EXPECT_EQ(TextAt("DialogCanvas/Window/Buttons/Negative/Label"), "Cancel");
    auto positive =
        D().transform()->Find("DialogCanvas/Window/Buttons/Positive")->gameObject()->GetComponent<Image>();
    EXPECT_EQ(positive->color, DialogButtonColorValue(DialogButtonColor::Blue));
    EXPECT_EQ(D().shownTitle(), "");
}

TEST_F(ConfirmDialogTest, OneDialogSurvivesSceneLoads) {
    ConfirmDialog* first = &D();
    // The dialog lives in the scene that outlasts loads, which is why loading scene 0 leaves the
    // same object in place.
    EXPECT_EQ(first->gameObject()->scene(), engine().surviveScene());
    ASSERT_TRUE(SceneManager::LoadScene(0));
    Step();
    EXPECT_EQ(&D(), first);
}

}  // namespace
