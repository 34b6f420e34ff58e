/*
 * Keeps one manager and one dialog and sends the four public requests through Show. current()
 * returns the stored manager or builds it from its template, and GetConfirm does the same for the
 * dialog. Show clears the dialog, fills in texts and callbacks, activates it and starts its
 * transition. The shutdown flag is not reset here once set; from then on current() and Show do
 * nothing.
 */
#include "ui/PopupMgr.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"

namespace {
// The tags give these two slots an identity beyond their value types.
struct CurrentTag {};
struct ShuttingDownTag {};
engine::Ref<PopupMgr>& Current() {
    return engine::EngineLocal<engine::Ref<PopupMgr>, CurrentTag>();
}
bool& ShuttingDown() {
    return engine::EngineLocal<bool, ShuttingDownTag>();
}
}  // namespace

bool PopupMgr::m_ShuttingDown() {
    return ShuttingDown();
}

engine::Ref<PopupMgr> PopupMgr::current() {
    // Tested first, so that a late call during teardown does not build a new manager.
    if (ShuttingDown()) return {};
    if (Current()) return Current();
    engine::Ref<engine::GameObject> stored = engine::Resources::LoadTemplate(kTemplatePath);
    if (!stored) {
        engine::Log::Error(std::string("PopupMgr: no object template ") + kTemplatePath);
        return {};
    }
    engine::Ref<engine::GameObject> made = engine::Instantiate(*stored);
    engine::Object::DontDestroyOnLoad(made.get());
    auto manager = made->GetComponent<PopupMgr>();
    if (!manager) {
        engine::Log::Error(std::string("PopupMgr: the template ") + kTemplatePath + " has no PopupMgr");
        // Removes the unusable copy; the slot stays empty, so the next call tries again.
        engine::Object::Destroy(made.get());
        return {};
    }
    Current() = manager;  // also set by its Awake, unless the template is stored inactive
    return manager;
}

void PopupMgr::Awake() {
    // The first manager keeps the slot; a later one does not replace it.
    if (!Current()) Current() = engine::Ref<PopupMgr>(this);
}

void PopupMgr::OnDestroy() {
    // Only the registered manager's end counts as shutdown; destroying a spare one leaves popups
    // working.
    if (Current().get() == this) ShuttingDown() = true;
}

void PopupMgr::OnApplicationQuit() {
    ShuttingDown() = true;
}

engine::Ref<CommonConfirm> PopupMgr::GetConfirm() {
    if (_confirm) return _confirm;
    engine::Ref<engine::GameObject> stored = engine::Resources::LoadTemplate(ConfirmTemplateName);
    if (!stored) {
        engine::Log::Error("PopupMgr: no dialog template " + ConfirmTemplateName);
        return {};
    }
    engine::Ref<engine::GameObject> made = engine::Instantiate(*stored);
    _confirm = made->GetComponent<CommonConfirm>();
    if (!_confirm) {
        engine::Log::Error("PopupMgr: the dialog template " + ConfirmTemplateName + " has no CommonConfirm");
        engine::Object::Destroy(made.get());
        return {};
    }
    // Drawn below its siblings until it is shown.
    made->transform()->SetAsFirstSibling();
    return _confirm;
}

void PopupMgr::Show(TitleOrder order, const std::string& title, const std::string& msg, const Callback& yes,
                    const Callback* no) {
    if (ShuttingDown()) return;
    engine::Ref<CommonConfirm> dialog = GetConfirm();
    if (!dialog) return;
    // Must come first: it hides the old title and clears the old callbacks. Otherwise a request
    // without a no callback would keep the one from the request before.
    dialog->DisableTitleAndContent();
    if (order == TitleOrder::TitleFirst) dialog->SetTitle(title, 50);
    dialog->SetContent(msg);
    if (order == TitleOrder::ContentFirst) dialog->SetTitle(title, 50);
    dialog->Yes = yes;
    // A null pointer means the request has no such callback; Nocall then just closes the dialog.
    if (no) dialog->No = *no;
    // An answered dialog ends up inactive, so it is switched on before its transition starts.
    // ShowWindowWithAnim also cancels a close that is still pending.
    dialog->gameObject()->SetActive(true);
    dialog->ShowWindowWithAnim();
}

void PopupMgr::ShowMsgPopUp(const std::string& msg, const Callback& confirmAct) {
    Show(TitleOrder::None, {}, msg, confirmAct, nullptr);
}

void PopupMgr::ShowMsgPopUpWithTitle(const std::string& title, const std::string& msg,
                                     const Callback& confirmAct) {
    Show(TitleOrder::ContentFirst, title, msg, confirmAct, nullptr);
}

void PopupMgr::ShowYesNoPop(const std::string& msg, const Callback& yes, const Callback& noFunc) {
    // Passing the address is enough, since Show uses it only during the call.
    Show(TitleOrder::None, {}, msg, yes, &noFunc);
}

void PopupMgr::ShowYesNoPopWithTitle(const std::string& title, const std::string& msg,
                                     const Callback& yesFunc, const Callback& NoFunc) {
    Show(TitleOrder::TitleFirst, title, msg, yesFunc, &NoFunc);
}

void PopupMgr::Bind(engine::ComponentBinder<PopupMgr>& b) {
    // Only the dialog's template can be set from data; the manager's own path is a constant
    // because it is needed before a manager exists.
    b.Field("ConfirmTemplateName", &PopupMgr::ConfirmTemplateName);
}
