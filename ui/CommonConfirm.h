#pragma once
// The one dialog the popup manager shows: a message (and optionally a title) with a yes and a no button.
// Its buttons send the messages "YesCall" and "Nocall" (wired in the stored template); answering raises the
// callback and closes the dialog through its transition (_slide), after which it is inactive with both
// callbacks cleared.
//
//   confirm->DisableTitleAndContent();
//   confirm->SetContent("Quit the level?");
//   confirm->Yes.Add([] { Quit(); });
//   confirm->gameObject()->SetActive(true);
//   confirm->ShowWindowWithAnim();
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "l10n/LocalText.h"
#include "ui/BaseUIAction.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class CommonConfirm : public engine::Component {
public:
    engine::Event<void()> Yes, No;
    std::string content, title;
    engine::Ref<engine::Text> Content, Title;
    engine::Ref<OrbKit::LocalText> yesLocalKey, noLocalKey;
    engine::Ref<BaseUIAction> _slide;
    bool isSetContent = true;

    void SetContent(const std::string& str);
    // fontSize is taken for callers' sake; the title keeps the font size of its widget.
    void SetTitle(const std::string& st, float fontSize);
    void DisableTitleAndContent();
    void YesCall();
    void Nocall();
    void ShowWindowWithAnim();
    void SetYesBtnKey(const std::string& yesContent);
    void SetNoBtnNoKey(const std::string& noContent);
    void UpdateLocalKeys();

    // Whether an answer was given and the dialog is on its way out.
    bool closing() const { return closing_; }

    void Awake() override;
    static void Bind(engine::ComponentBinder<CommonConfirm>& b);

private:
    void Answer(engine::Event<void()>& chosen);
    void Close();
    engine::Routine CloseLater(float seconds);

    bool closing_ = false;
    engine::RoutineHandle closeRoutine_;
};
