/*
 * Shows modal confirmation dialogs one at a time from a single reusable window. The setters fill a
 * pending request, Show queues it, and Present copies it into the widgets that Build made once. A
 * button press goes through Close, which starts the fade-out and calls the request's callback;
 * Update runs the fades and, once the window is hidden, presents the next request. phase_ ties
 * these together: it decides whether Show presents at once, whether a press counts and what Update
 * does.
 */
#include "engine/controls/ConfirmDialog.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ShapeRasterizer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Holds the one live dialog for the process; the reset hook empties it so that the next Instance()
// call builds a new one.
struct State {
    Ref<ConfirmDialog> instance;
    bool hooked = false;
};

State& S() {
    static State s;
    if (!s.hooked) {
        // Set before the hook is added, because the hook itself goes through S().
        s.hooked = true;
        Engine::AddResetHook([] { S().instance = {}; });
    }
    return s;
}

RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                        Vector2 pos, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    Ref<GameObject> g = GameObject::Create(name, parent);
    RectTransform* rt = g->AddComponent<RectTransform>().get();
    rt->SetLayout(anchorMin, anchorMax, pos, size, pivot);
    return rt;
}

std::shared_ptr<Sprite> RoundedSprite() {
    Shape s;
    s.kind = ShapeKind::RoundedRect;
    s.width = s.height = 64;
    // The radius equals the sprite's borders, so the corners lie wholly in the parts that slicing
    // does not stretch; 64 - 2 * 20 = 24 pixels remain in the middle. Change both together.
    s.radius = 20;
    auto sprite = Sprite::Create(RasterizeShape(s), {0, 0, 64, 64}, {0.5f, 0.5f}, 100, {20, 20, 20, 20});
    sprite->name = "ConfirmDialog.rounded";
    return sprite;
}

Ref<Text> MakeText(const std::string& name, Transform* parent, Vector2 amin, Vector2 amax, Vector2 pos,
                   Vector2 size, int fontSize, Color color, FontStyle style = FontStyle::Normal) {
    RectTransform* rt = MakeRect(name, parent, amin, amax, pos, size);
    auto t = rt->gameObject()->AddComponent<Text>();
    t->fontSize = fontSize;
    t->color = color;
    t->fontStyle = style;
    t->alignment = TextAnchor::MiddleCenter;
    // Captions must not take presses, or they would cover the button they lie on.
    t->raycastTarget = false;
    return t;
}

}  // namespace

Color DialogButtonColorValue(DialogButtonColor c) {
    switch (c) {
        case DialogButtonColor::Black:
            return Color::FromBytes(33, 33, 33);
        case DialogButtonColor::Purple:
            return Color::FromBytes(123, 31, 162);
        case DialogButtonColor::Magenta:
            return Color::FromBytes(216, 27, 150);
        case DialogButtonColor::Blue:
            return Color::FromBytes(30, 110, 220);
        case DialogButtonColor::Green:
            return Color::FromBytes(46, 160, 67);
        case DialogButtonColor::Yellow:
            return Color::FromBytes(245, 196, 25);
        case DialogButtonColor::Orange:
            return Color::FromBytes(245, 124, 0);
        case DialogButtonColor::Red:
            return Color::FromBytes(211, 47, 47);
        case DialogButtonColor::Grey:
            return Color::FromBytes(128, 128, 128);
    }
    // Reached only by a value that matches no case, such as a number cast to the enum.
    return Color::gray();
}

ConfirmDialog& ConfirmDialog::Instance() {
    State& s = S();
    // A dialog whose destruction has been requested still exists for a while, so it is replaced
    // here and not handed out again.
    if (!s.instance || s.instance->IsDestroyRequested()) {
        Ref<GameObject> root = GameObject::Create("ConfirmDialog");
        // Keeps the dialog, and the requests queued in it, across scene loads.
        Object::DontDestroyOnLoad(root.get());
        s.instance = root->AddComponent<ConfirmDialog>();
    }
    return *s.instance;
}

void ConfirmDialog::Awake() {
    // A dialog component that was added without Instance() becomes the shared one, unless another
    // already holds that place.
    if (!S().instance) S().instance = Ref<ConfirmDialog>(this);
    Build();
}

void ConfirmDialog::Build() {
    // The canvas is a child object, so hiding the dialog switches off the child while this
    // component's own object stays active.
    Ref<GameObject> canvasGo = GameObject::Create("DialogCanvas", transform());
    canvasObject_ = canvasGo;
    auto canvas = canvasGo->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {540, 960};
    scaler->matchWidthOrHeight = 0.5f;
    group_ = canvasGo->AddComponent<CanvasGroup>();
    Transform* root = canvasGo->transform();
    auto rounded = RoundedSprite();

    // The dimmed screen catches every press meant for what lies behind the dialog.
    RectTransform* dim = MakeRect("Dim", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto dimImage = dim->gameObject()->AddComponent<Image>();
    dimImage->color = Color(0, 0, 0, 0.55f);

    RectTransform* window = MakeRect("Window", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {440, 300});
    auto windowImage = window->gameObject()->AddComponent<Image>();
    windowImage->sprite = rounded;
    windowImage->type = Image::Type::Sliced;
    windowImage->color = Color::FromBytes(250, 250, 250);

    // Negative sizes go with stretched anchors and are taken off the parent's size: the title is
    // 440 - 96 = 344 wide, which leaves room for the close button in the corner.
    title_ = MakeText("Title", window, {0, 1}, {1, 1}, {0, -46}, {-96, 56}, 28, Color::FromBytes(30, 30, 30),
                      FontStyle::Bold);
    message_ =
        MakeText("Message", window, {0, 0}, {1, 1}, {0, 20}, {-60, -170}, 22, Color::FromBytes(70, 70, 70));

    RectTransform* closeRect = MakeRect("Close", window, {1, 1}, {1, 1}, {-30, -30}, {44, 44});
    auto closeImage = closeRect->gameObject()->AddComponent<Image>();
    closeImage->sprite = rounded;
    closeImage->type = Image::Type::Sliced;
    closeImage->color = Color::FromBytes(225, 225, 225);
    close_ = closeRect->gameObject()->AddComponent<Button>();
    close_->onClick.Add(Delegate<void()>(this, &ConfirmDialog::PressClose));
    MakeText("X", closeRect, {0, 0}, {1, 1}, {0, 0}, {0, 0}, 22, Color::FromBytes(60, 60, 60),
             FontStyle::Bold)
        ->text = "x";

    RectTransform* row = MakeRect("Buttons", window, {0, 0}, {1, 0}, {0, 52}, {-40, 64});
    buttonRow_ = Ref<GameObject>(row->gameObject());
    // Makes one button and hands its image and label back through the references, since Present
    // recolours and relabels them for each request.
    auto makeButton = [&](const std::string& name, float x, Ref<Image>& image, Ref<Text>& label) {
        RectTransform* b = MakeRect(name, row, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {180, 60});
        image = b->gameObject()->AddComponent<Image>();
        image->sprite = rounded;
        image->type = Image::Type::Sliced;
        label = MakeText("Label", b, {0, 0}, {1, 1}, {0, 0}, {0, 0}, 22, Color::white(), FontStyle::Bold);
        return b->gameObject()->AddComponent<Button>();
    };
    // Centres at -100 and 100 with a width of 180 put the buttons at -190 to -10 and 10 to 190, a
    // gap of 20 in a row 400 wide.
    negative_ = makeButton("Negative", -100, negativeImage_, negativeLabel_);
    positive_ = makeButton("Positive", 100, positiveImage_, positiveLabel_);
    negative_->onClick.Add(Delegate<void()>(this, &ConfirmDialog::PressNegative));
    positive_->onClick.Add(Delegate<void()>(this, &ConfirmDialog::PressPositive));
    // Hidden until Present switches it on.
    canvasGo->SetActive(false);
}

ConfirmDialog& ConfirmDialog::SetTitle(std::string t) {
    // This and the other setters touch only the pending request, so a dialog already on screen
    // keeps its texts, colour and callbacks.
    building_.title = std::move(t);
    return *this;
}
ConfirmDialog& ConfirmDialog::SetMessage(std::string m) {
    building_.message = std::move(m);
    return *this;
}
ConfirmDialog& ConfirmDialog::ShowButtons(bool show) {
    building_.showButtons = show;
    return *this;
}
ConfirmDialog& ConfirmDialog::SetButtonColor(DialogButtonColor c) {
    building_.color = c;
    return *this;
}
ConfirmDialog& ConfirmDialog::SetNegativeButtonText(std::string t) {
    building_.negative = std::move(t);
    return *this;
}
ConfirmDialog& ConfirmDialog::SetPositiveButtonText(std::string t) {
    building_.positive = std::move(t);
    return *this;
}
ConfirmDialog& ConfirmDialog::SetFadeDuration(float seconds) {
    // A negative duration becomes 0, which Present and Update treat as no fade.
    building_.fade = std::max(0.0f, seconds);
    return *this;
}
ConfirmDialog& ConfirmDialog::SetOnClose(Delegate<void()> callback) {
    building_.onClose = std::move(callback);
    return *this;
}
ConfirmDialog& ConfirmDialog::SetOnPositive(Delegate<void()> callback) {
    building_.onPositive = std::move(callback);
    return *this;
}

ConfirmDialog& ConfirmDialog::Show() {
    queue_.push_back(std::move(building_));
    // A moved-from request has no dependable contents; a fresh one also keeps settings of this
    // dialog from leaking into the next.
    building_ = Request();
    if (phase_ == Phase::Hidden) {
        // Moved into a local first, because pop_front destroys the queue's element before Present
        // reads it.
        Request next = std::move(queue_.front());
        queue_.pop_front();
        Present(next);
    }
    return *this;
}

void ConfirmDialog::Present(const Request& r) {
    // Kept because Close and Update need the callbacks and the fade time long after the caller's
    // request is gone.
    shown_ = r;
    title_->text = r.title;
    message_->text = r.message;
    buttonRow_->SetActive(r.showButtons);
    Color c = DialogButtonColorValue(r.color);
    // White would be hard to read on the light yellow, so that colour gets a dark caption.
    Color caption = r.color == DialogButtonColor::Yellow ? Color::FromBytes(40, 40, 40) : Color::white();
    positiveImage_->color = c;
    // Mixes three parts of the button colour with one part of a mid grey, so the negative button
    // looks duller: a channel of 1 becomes 0.8875 and a channel of 0 becomes 0.1375.
    negativeImage_->color =
        Color(c.r * 0.75f + 0.25f * 0.55f, c.g * 0.75f + 0.25f * 0.55f, c.b * 0.75f + 0.25f * 0.55f);
    positiveLabel_->text = r.positive;
    negativeLabel_->text = r.negative;
    positiveLabel_->color = negativeLabel_->color = caption;
    canvasObject_->SetActive(true);
    phase_ = r.fade > 0 ? Phase::FadingIn : Phase::Visible;
    phaseTime_ = 0;
    // Without a fade the window must be opaque right away, since Update does nothing in the
    // Visible phase.
    group_->alpha = phase_ == Phase::Visible ? 1.0f : 0.0f;
    // Undoes what Close did for the previous dialog, as the same group serves them all.
    group_->interactable = true;
    group_->blocksRaycasts = true;
}

void ConfirmDialog::Close(const Delegate<void()>& callback) {
    // A second press during the fade-out, or one while hidden, is ignored, so a request's callback
    // runs at most once.
    if (phase_ != Phase::FadingIn && phase_ != Phase::Visible) return;
    phase_ = Phase::FadingOut;
    // Only interaction is switched off; blocksRaycasts stays on, so the fading window still
    // shields what lies behind it.
    group_->interactable = false;  // one answer per dialog
    float a = alpha();
    // Fade out from wherever a fade-in stood.
    phaseTime_ = shown_.fade > 0 ? (1 - a) * shown_.fade : 0;
    // Called last, with the phase already FadingOut: a Show() inside the callback then only queues
    // its request and does not overwrite shown_, which owns the callback being run.
    callback();
}

void ConfirmDialog::PressPositive() {
    Close(shown_.onPositive);
}
void ConfirmDialog::PressNegative() {
    // The negative button and the close button share one callback, so the caller cannot tell them
    // apart.
    Close(shown_.onClose);
}
void ConfirmDialog::PressClose() {
    Close(shown_.onClose);
}

float ConfirmDialog::alpha() const {
    // Reads 0 before Build has made the canvas group.
    return group_ ? group_->alpha : 0.0f;
}

void ConfirmDialog::Update() {
    if (phase_ == Phase::Hidden || phase_ == Phase::Visible) return;
    // Unscaled time lets the dialog fade even while the game's time scale is 0.
    phaseTime_ += Time::unscaledDeltaTime();
    // A fade of 0 gives t = 1 at once, so such a dialog is hidden by the first Update after it was
    // closed.
    float t = shown_.fade > 0 ? std::clamp(phaseTime_ / shown_.fade, 0.0f, 1.0f) : 1.0f;
    if (phase_ == Phase::FadingIn) {
        group_->alpha = t;
        if (t >= 1) phase_ = Phase::Visible;
        return;
    }
    group_->alpha = 1 - t;
    if (t < 1) return;
    phase_ = Phase::Hidden;
    canvasObject_->SetActive(false);
    // The next request is presented in the same Update, so no frame passes between two queued
    // dialogs with the phase left at Hidden.
    if (!queue_.empty()) {
        Request next = std::move(queue_.front());
        queue_.pop_front();
        Present(next);
    }
}

}  // namespace engine
