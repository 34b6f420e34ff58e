/*
 * Takes the dialog from filling in its texts to hiding it after an answer. Both buttons go through
 * Answer, which closes the dialog and raises the chosen callback; Close starts a routine that
 * deactivates the object once the transition is over, and ShowWindowWithAnim cancels that routine.
 * Texts and callbacks must be set after DisableTitleAndContent, because it clears both events.
 */
#include "ui/CommonConfirm.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void CommonConfirm::Awake() {
    if (!isSetContent) return;
    SetContent(content);
    SetTitle(title, 50);
}

void CommonConfirm::SetContent(const std::string& str) {
    if (!Content) return;
    // Stored as well as shown, so an Awake that runs after this call applies the same text again.
    content = str;
    Content->gameObject()->SetActive(true);
    Content->text = str;
}

void CommonConfirm::SetTitle(const std::string& st, float /*fontSize*/) {
    if (!Title) return;
    Title->gameObject()->SetActive(true);
    title = st;
    Title->text = st;
}

void CommonConfirm::DisableTitleAndContent() {
    if (Title) Title->gameObject()->SetActive(false);
    if (Content) Content->gameObject()->SetActive(false);
    Yes.Clear();
    No.Clear();
}

void CommonConfirm::YesCall() {
    Answer(Yes);
}
void CommonConfirm::Nocall() {
    Answer(No);
}

void CommonConfirm::Answer(engine::Event<void()>& chosen) {
    // One answer per showing: a second press while the dialog slides out raises nothing.
    if (closing_) return;
    // A copy is needed: chosen refers to Yes or No, and both are emptied before the callback runs.
    engine::Event<void()> callback = chosen;
    Yes.Clear();
    No.Clear();
    // Close first, so that a callback which asks for the next dialog gets it shown rather than closed.
    Close();
    callback.Invoke();
}

void CommonConfirm::Close() {
    closing_ = true;
    // The transition's length decides how long the object stays active; without a transition the
    // wait is 0 seconds.
    const float seconds = _slide ? _slide->Hide() : 0.0f;
    if (closeRoutine_) StopRoutine(closeRoutine_);
    closeRoutine_ = StartRoutine(CloseLater(seconds));
}

engine::Routine CommonConfirm::CloseLater(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    closing_ = false;
    // Also drops callbacks added during the slide-out if ShowWindowWithAnim was not called to keep
    // the dialog open.
    DisableTitleAndContent();
    gameObject()->SetActive(false);
}

void CommonConfirm::ShowWindowWithAnim() {
    // A request shown while the previous answer is still closing the dialog keeps it open.
    if (closeRoutine_) StopRoutine(closeRoutine_);
    closeRoutine_ = {};
    closing_ = false;
    // Moves the dialog above its siblings, which are drawn in order.
    transform()->SetAsLastSibling();
    if (_slide) _slide->Show();
}

void CommonConfirm::SetYesBtnKey(const std::string& yesContent) {
    // Only stores the key; call UpdateLocalKeys afterwards to have the labels updated.
    if (yesLocalKey) yesLocalKey->localizationKey = yesContent;
}

void CommonConfirm::SetNoBtnNoKey(const std::string& noContent) {
    if (noLocalKey) noLocalKey->localizationKey = noContent;
}

void CommonConfirm::UpdateLocalKeys() {
    if (yesLocalKey) yesLocalKey->UpdateLocale();
    if (noLocalKey) noLocalKey->UpdateLocale();
}

void CommonConfirm::Bind(engine::ComponentBinder<CommonConfirm>& b) {
    b.Field("content", &CommonConfirm::content);
    b.Field("title", &CommonConfirm::title);
    b.Field("Content", &CommonConfirm::Content);
    b.Field("Title", &CommonConfirm::Title);
    b.Field("yesLocalKey", &CommonConfirm::yesLocalKey);
    b.Field("noLocalKey", &CommonConfirm::noLocalKey);
    b.Field("_slide", &CommonConfirm::_slide);
    b.Field("isSetContent", &CommonConfirm::isSetContent);
    b.Message("YesCall", &CommonConfirm::YesCall);
    b.Message("Nocall", &CommonConfirm::Nocall);
}
