#pragma once
// The process-wide entry point for simple dialogs: a message with one confirming button, or a question with
// yes and no buttons, each optionally with a title. Made on first request from the object template
// "prefabs/PopupMgr" (it survives scene loads); it owns one CommonConfirm, made from the template at
// ConfirmTemplateName on first use and reused: a new request replaces whatever the dialog shows.
//
//   if (auto popups = PopupMgr::current()) {
//       engine::Event<void()> yes, no;
//       yes.Add([] { Buy(); });
//       popups->ShowYesNoPop("Buy this skin?", yes, no);
//   }
//
// Once the application quits (or the manager is destroyed) current() gives none and nothing is shown.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "ui/CommonConfirm.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class PopupMgr : public engine::Component {
public:
    using Callback = engine::Event<void()>;
    static constexpr const char* kTemplatePath = "prefabs/PopupMgr";

    engine::Ref<CommonConfirm> _confirm;
    std::string ConfirmTemplateName = "prefabs/CommonConfirm";

    static engine::Ref<PopupMgr> current();
    static bool m_ShuttingDown();

    void ShowMsgPopUp(const std::string& msg, const Callback& confirmAct);
    void ShowMsgPopUpWithTitle(const std::string& title, const std::string& msg, const Callback& confirmAct);
    void ShowYesNoPop(const std::string& msg, const Callback& yes, const Callback& noFunc);
    void ShowYesNoPopWithTitle(const std::string& title, const std::string& msg, const Callback& yesFunc,
                               const Callback& NoFunc);

    // The dialog, made on first use; none when its template cannot be made (logged).
    engine::Ref<CommonConfirm> GetConfirm();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    static void Bind(engine::ComponentBinder<PopupMgr>& b);

private:
    enum class TitleOrder { None, ContentFirst, TitleFirst };
    void Show(TitleOrder order, const std::string& title, const std::string& msg, const Callback& yes,
              const Callback* no);
};
