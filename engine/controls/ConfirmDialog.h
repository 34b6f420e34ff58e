#pragma once
// One shared confirm dialog: a title, a message, and a row of two buttons (negative and positive) over a
// dimmed screen, with a close button in the corner. Its setters describe the next dialog and chain; Show()
// turns the description into a request. A request made while a dialog is on screen waits, and requests
// are shown one after another in the order they were made. Pressing a button runs its callback (the
// negative and the close button run the close callback, the positive one the positive callback), then the
// dialog fades out and the next request, if any, fades in.
//
//   ConfirmDialog::Instance()
//       .SetTitle("Not enough money")
//       .SetMessage("You need 400 cash to unlock current skin.")
//       .SetFadeDuration(0.6f)
//       .SetOnPositive([] { Log::Info("Message1 closed"); })
//       .Show();
//
// Defaults for every new description: buttons shown, blue buttons, captions "Cancel" and "OK", a fade of
// 0.25 s, no callbacks. Fades run in real time, so a paused game can still answer a dialog. The dialog
// object survives scene loads; it draws above every other canvas.
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {

class Button;
class CanvasGroup;
class Image;
class Text;

enum class DialogButtonColor { Black, Purple, Magenta, Blue, Green, Yellow, Orange, Red, Grey };

Color DialogButtonColorValue(DialogButtonColor c);

class ConfirmDialog : public Component {
public:
    static constexpr int kSortingOrder = 30000;

    // The running engine's dialog (made on first use).
    static ConfirmDialog& Instance();

    ConfirmDialog& SetTitle(std::string title);
    ConfirmDialog& SetMessage(std::string message);
    ConfirmDialog& ShowButtons(bool show);
    ConfirmDialog& SetButtonColor(DialogButtonColor color);
    ConfirmDialog& SetNegativeButtonText(std::string text);
    ConfirmDialog& SetPositiveButtonText(std::string text);
    ConfirmDialog& SetFadeDuration(float seconds);
    ConfirmDialog& SetOnClose(Delegate<void()> callback);
    ConfirmDialog& SetOnPositive(Delegate<void()> callback);
    // Queues the described dialog (shown at once when none is on screen) and starts a new description.
    ConfirmDialog& Show();

    // What the buttons do (also for code and tests). Ignored while no dialog is open or one is closing.
    void PressPositive();
    void PressNegative();
    void PressClose();

    bool isShowing() const { return phase_ != Phase::Hidden; }
    bool isClosing() const { return phase_ == Phase::FadingOut; }
    int queuedCount() const { return static_cast<int>(queue_.size()); }
    const std::string& shownTitle() const { return shown_.title; }
    const std::string& shownMessage() const { return shown_.message; }
    float alpha() const;

    void Awake() override;
    void Update() override;

private:
    struct Request {
        std::string title, message;
        bool showButtons = true;
        DialogButtonColor color = DialogButtonColor::Blue;
        std::string negative = "Cancel", positive = "OK";
        float fade = 0.25f;
        Delegate<void()> onClose, onPositive;
    };
    enum class Phase { Hidden, FadingIn, Visible, FadingOut };

    void Build();
    void Present(const Request& r);
    void Close(const Delegate<void()>& callback);

    Request building_;
    Request shown_;
    std::deque<Request> queue_;
    Phase phase_ = Phase::Hidden;
    float phaseTime_ = 0;

    Ref<GameObject> canvasObject_, buttonRow_;
    Ref<CanvasGroup> group_;
    Ref<Text> title_, message_, positiveLabel_, negativeLabel_;
    Ref<Image> positiveImage_, negativeImage_;
    Ref<Button> positive_, negative_, close_;
};

}  // namespace engine
