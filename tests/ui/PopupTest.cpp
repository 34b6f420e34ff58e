// The popup manager over the game's real templates (prefabs/PopupMgr, prefabs/CommonConfirm), answered by
// real clicks through the event system; the modal overlay on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "tests/ui/UIKitFixture.h"
#include "ui/ModalOverlay.h"
#include "ui/PopupMgr.h"

namespace {

using engine::Ref;

class PopupTest : public uikittest::UIKitFixture {
protected:
    // Names of the callbacks that ran, in order; comparing the whole list catches a second call as
    // well as a wrong one.
    std::vector<std::string> calls;

    // The name is captured by value because the callback runs long after this call has returned.
    PopupMgr::Callback Record(const std::string& what) {
        PopupMgr::Callback e;
        e.Add([this, what] { calls.push_back(what); });
        return e;
    }
    // Clicks the named dialog button `frames` frames from now and steps past the click.
    void Press(const std::string& button, int frame = 1) {
        auto go = engine::GameObject::Find(button);
        // A failed assertion in a helper leaves just the helper: the test goes on without the
        // click.
        ASSERT_TRUE(go) << button;
        ClickAt(Centre(*go), frame);
    }
    Ref<CommonConfirm> Dialog() { return PopupMgr::current()->_confirm; }
    // Gives "-" for a label that is missing or hidden, so text left in a closed dialog does not
    // count as shown.
    std::string Shown(const Ref<engine::Text>& t) {
        return t && t->gameObject()->activeInHierarchy() ? t->text : "-";
    }
};

TEST_F(PopupTest, OneManagerFromItsTemplateAndOneDialogReusedByEveryRequest) {
    auto manager = PopupMgr::current();
    ASSERT_TRUE(manager);
    EXPECT_EQ(PopupMgr::current(), manager);
    EXPECT_EQ(manager->gameObject()->scene(), engine().surviveScene());
    manager->ShowMsgPopUp("first", Record("first"));
    // Made while the first request is still open: it takes over the same dialog, with its texts
    // and its callbacks.
    manager->ShowYesNoPopWithTitle("Title", "second", Record("yes"), Record("no"));
    EXPECT_EQ(engine::FindObjectsOfType<CommonConfirm>().size(), 1u);
    auto dialog = Dialog();
    EXPECT_TRUE(dialog->gameObject()->activeSelf());
    EXPECT_EQ(Shown(dialog->Content), "second");
    EXPECT_EQ(Shown(dialog->Title), "Title");
    // The first request's confirm callback is gone with it.
    Step(40);  // the window has popped up
    Press("Yes Button");
    Step(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"yes"}));
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    // The label is hidden along with its dialog, whatever text it still holds.
    EXPECT_EQ(Shown(dialog->Content), "-");
}

TEST_F(PopupTest, EachAnswerRunsItsCallbackOnceAndCloses) {
    struct Case {
        const char* what;
        bool yesNo;
        const char* button;
        std::vector<std::string> expected;
    };
    // The cases share one manager and dialog, so they also show that callbacks do not carry over:
    // the last case presses the no button and must not reach the "no" recorded by an earlier one.
    const Case cases[] = {
        {"yes/no, no pressed", true, "No Button", {"no"}},
        {"yes/no, yes pressed", true, "Yes Button", {"yes"}},
        {"message, confirm pressed", false, "Yes Button", {"confirm"}},
        {"message, its no button only closes", false, "No Button", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        auto manager = PopupMgr::current();
        if (c.yesNo)
            manager->ShowYesNoPop("Sure?", Record("yes"), Record("no"));
        else
            manager->ShowMsgPopUp("Saved", Record("confirm"));
        // Neither of these requests has a title, so the title label must be hidden.
        EXPECT_EQ(Shown(Dialog()->Title), "-");
        // Lets the opening animation finish, so that the button is at its final place when its
        // centre is taken for the click.
        Step(40);
        // Pressed twice while the window shrinks away: the second press finds the dialog answered.
        Press(c.button);
        Press(c.button, 3);
        Step(10);
        // The answer is delivered before the window has finished closing, and the second press
        // adds nothing to it.
        EXPECT_EQ(calls, c.expected);
        EXPECT_TRUE(Dialog()->gameObject()->activeSelf());  // still closing
        Step(20);
        EXPECT_FALSE(Dialog()->gameObject()->activeSelf());
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(PopupTest, TheOverlaySwallowsClicksMeantForWidgetsBelow) {
    // Covers the whole 540 x 960 canvas, so a click at any point reaches it unless something above
    // catches it.
    auto below = Widget("Below", 0, 0, 540, 960);
    int clicks = 0;
    below->AddComponent<engine::Button>()->onClick.Add([&] { ++clicks; });
    PopupMgr::current()->ShowMsgPopUp("Blocking", {});
    Step(40);
    ClickAt({40, 40});  // outside the window, on the overlay
    Step(5);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Dialog()->gameObject()->activeSelf());
    Press("Yes Button");
    Step(30);
    // The same point once the dialog is gone: this click gets through, which shows that the
    // overlay stopped the first one.
    ClickAt({40, 40});
    Step(5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PopupTest, ARequestMadeWhileTheDialogClosesStaysOnScreen) {
    auto manager = PopupMgr::current();
    manager->ShowMsgPopUp("first", {});
    Step(40);
    Press("Yes Button");
    Step(3);  // closing
    // The dialog is still active here, as its closing takes more than ten steps. The new request
    // has to cancel that close, or its end would hide the second question.
    manager->ShowYesNoPop("second", Record("yes"), Record("no"));
    Step(60);  // past the end of the first close
    EXPECT_TRUE(Dialog()->gameObject()->activeSelf());
    EXPECT_EQ(Shown(Dialog()->Content), "second");
    Press("No Button");
    Step(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"no"}));

    // A callback that asks the next question gets it shown, not closed with the answered one.
    calls.clear();
    PopupMgr::Callback chain;
    // Runs while the answer to "chain?" is being handled, so the new request arrives in the middle
    // of the dialog's own closing.
    chain.Add([&] { manager->ShowMsgPopUp("next", Record("next")); });
    manager->ShowYesNoPop("chain?", chain, {});
    Step(40);
    Press("Yes Button");
    // Well past the 30 steps that are enough for a close elsewhere, so a close still pending would
    // have hidden the new message by now.
    Step(60);
    EXPECT_TRUE(Dialog()->gameObject()->activeSelf());
    EXPECT_EQ(Shown(Dialog()->Content), "next");
}

TEST_F(PopupTest, NothingIsShownOnceTheApplicationQuits) {
    // Taken before the quit, because current() returns nothing afterwards.
    auto manager = PopupMgr::current();
    engine().DeliverQuit();
    EXPECT_TRUE(PopupMgr::m_ShuttingDown());
    EXPECT_FALSE(PopupMgr::current());
    manager->ShowMsgPopUp("too late", {});  // a caller that kept the manager
    EXPECT_TRUE(engine::FindObjectsOfType<CommonConfirm>(true).empty());
    // The manager that existed is still there, and asking for the current one did not create
    // another.
    EXPECT_EQ(engine::FindObjectsOfType<PopupMgr>(true).size(), 1u);
}

TEST_F(PopupTest, AMissingDialogTemplateIsReportedAndShowsNothing) {
    auto manager = PopupMgr::current();
    // The name can still be changed here because the dialog is created at the first request, not
    // together with the manager.
    manager->ConfirmTemplateName = "prefabs/NoSuchDialog";
    manager->ShowMsgPopUp("lost", {});
    EXPECT_TRUE(Logged("PopupMgr: no dialog template prefabs/NoSuchDialog"));
    EXPECT_FALSE(manager->_confirm);
}

TEST_F(PopupTest, TheDialogShowsItsStoredTextsAndTakesCaptionKeys) {
    auto manager = PopupMgr::current();
    manager->ShowMsgPopUp("Saved", {});
    auto dialog = Dialog();
    Step(2);  // the captions localize when they start
    EXPECT_EQ(dialog->yesLocalKey->text()->text, "Yes");
    dialog->SetYesBtnKey("Ok_");
    dialog->SetNoBtnNoKey("Cancel_");
    dialog->UpdateLocalKeys();
    // What is set is a key, not the caption: "Ok_" is looked up and shows as "OK".
    EXPECT_EQ(dialog->yesLocalKey->text()->text, "OK");
    EXPECT_EQ(dialog->noLocalKey->text()->text, "Cancel");

    // A copy made with stored texts shows them when it is created.
    dialog->content = "stored message";
    dialog->title = "stored title";
    auto copy = engine::Instantiate(*dialog->gameObject())->GetComponent<CommonConfirm>();
    // No step is taken after the copy is made, so its labels must be filled during Instantiate and
    // not at a later start.
    EXPECT_EQ(Shown(copy->Content), "stored message");
    EXPECT_EQ(Shown(copy->Title), "stored title");
}

class ModalOverlayTest : public uikittest::UIKitFixture {};

TEST_F(ModalOverlayTest, KeepsAnImageItFindsAndOnlyRemovesWhatItAdded) {
    auto own = Widget("Own", 100, 100, 50, 50);
    // A colour other than the overlay's own white, so a replaced or repainted image would show.
    own->GetComponent<engine::Image>()->color = {1, 0, 0, 1};
    auto kept = own->AddComponent<OrbKit::UI::ModalOverlay>();
    // Has no image or collider of its own, so the overlay must add both and later remove both.
    auto bare = engine::GameObject::Create("Bare", canvas->transform());
    engine::EnsureRectTransform(*bare);
    auto added = bare->AddComponent<OrbKit::UI::ModalOverlay>();
    Step();
    EXPECT_FALSE(kept->_isNewView);
    EXPECT_EQ(kept->_view->color, engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(added->_isNewView && added->_isNewCollider);
    EXPECT_EQ(added->_view->color, engine::Color::white());
    // Stretched over the parent, the collider over the same rectangle.
    EXPECT_EQ(engine::EnsureRectTransform(*bare)->rect().size(), engine::Vector2(540, 960));
    EXPECT_EQ(added->_collider->size, engine::Vector2(540, 960));
    // Destroys the overlay components, not their objects, which are inspected after the next step.
    engine::Object::Destroy(kept.get());
    engine::Object::Destroy(added.get());
    Step();
    // The image was there before the overlay, so it has to outlive it.
    EXPECT_TRUE(own->GetComponent<engine::Image>());
    EXPECT_FALSE(bare->GetComponent<engine::Image>());
    EXPECT_FALSE(bare->GetComponent<engine::BoxCollider2D>());
}

TEST_F(ModalOverlayTest, DisabledItNeitherDrawsNorCatches) {
    auto below = Widget("Below", 0, 0, 540, 960);
    int clicks = 0, overlayClicks = 0;
    below->AddComponent<engine::Button>()->onClick.Add([&] { ++clicks; });
    auto go = engine::GameObject::Create("Overlay", canvas->transform());
    engine::EnsureRectTransform(*go);
    auto overlay = go->AddComponent<OrbKit::UI::ModalOverlay>();
    overlay->clickHandler = [&] { ++overlayClicks; };
    // Both clicks are scheduled up front at the centre of the canvas: the first four steps pass
    // the one at frame 2, the next four the one at frame 6.
    Script().Click(2, {270, 480}).Click(6, {270, 480});
    Step(4);
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(clicks, 0);
    // Disabling has to reach the image and the collider as well; a collider left on would go on
    // catching clicks.
    overlay->SetEnabled(false);
    EXPECT_FALSE(overlay->enabled());
    EXPECT_FALSE(overlay->_view->enabled());
    EXPECT_FALSE(overlay->_collider->enabled());
    Step(4);
    EXPECT_EQ(overlayClicks, 1);
    // The second click falls through to the button below, while the overlay's own count stays at
    // 1.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
