/*
 * Brings a character to life in code: it breathes, blinks, looks about, changes its face and keeps
 * its shadow on the ground. Awake records the rest pose of the parts and loads the sprites;
 * LateUpdate then computes each frame's pose from that rest pose, so nothing adds up over time.
 * Faces come from markers or from the state of the current TimeLineMgr, and faceFromTimeline_
 * settles which of the two wins. The shadow is placed last because Breathe scales its parent.
 */
#include "game/CharacterLife.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/ComponentBinder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/TimeLineMgr.h"

using engine::Vector3;

namespace {

constexpr float kTeleportSpeed = 30;  // units a second: faster than that is a cut, not a movement

}  // namespace

// A path that is not found gives a Part with a null transform, which the users of the part test
// for. The rest pose is read here, so this has to run before anything moves the part.
CharacterLife::Part CharacterLife::Find(const char* path) const {
    Part part;
    part.transform = transform()->Find(path);
    if (part.transform) {
        part.position = part.transform->localPosition();
        part.scale = part.transform->localScale();
        part.rotationZ = part.transform->localEulerAngles().z;
    }
    return part;
}

void CharacterLife::Awake() {
    // Breathing scales these direct children and not the character's own transform, so the scale
    // that MoveEyes and KeepShadowOnTheGround read from it is free of the breath.
    for (engine::Transform* child : transform()->children()) {
        Part part;
        part.transform = child;
        part.position = child->localPosition();
        part.scale = child->localScale();
        figure_.push_back(part);
    }
    mouth_ = Find("Root/Mouth");
    shadow_ = Find("Root/Shadow");
    eyeL_ = Find("SM_Chr_Eyes_Male_01/Eye L");
    eyeR_ = Find("SM_Chr_Eyes_Male_01/Eye R");
    shineL_ = Find("SM_Chr_Eyes_Male_01/Shine L");
    shineR_ = Find("SM_Chr_Eyes_Male_01/Shine R");
    browL_ = Find("SM_Chr_Eyebrows_01/Brow L");
    browR_ = Find("SM_Chr_Eyebrows_01/Brow R");
    auto sprite = [](const char* name) { return engine::Sprite::Load(std::string("sprites/skins:") + name); };
    eye_ = sprite("eye");
    eyeClosed_ = sprite("eyeClosed");
    eyeHappy_ = sprite("eyeHappy");
    eyeX_ = sprite("eyeX");
    mouthSmile_ = sprite("mouth");
    mouthO_ = sprite("mouthO");
    mouthSmall_ = sprite("mouthSmall");
    mouthFrown_ = sprite("mouthFrown");
    mouthWavy_ = sprite("mouthWavy");
    nextBlink_ = NextBlinkGap();
    // Needs both the parts and the sprites, so it comes after all of them are found and loaded.
    ApplyFace();
}

// The height at which the character starts counts as the ground for its shadow. Setting lastY_ as
// well keeps the first frame from seeing a jump.
void CharacterLife::Start() {
    groundY_ = lastY_ = transform()->position().y;
    started_ = true;
}

void CharacterLife::SetFace(Face face) {
    face_ = face;
    ApplyFace();
}

// Only sets the goal, limited to -1..1 on each axis; MoveEyes brings the eyes there over the next
// frames.
void CharacterLife::LookAt(float x, float y) {
    lookTarget_ = {std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f), 0};
}

float CharacterLife::NextBlinkGap() {
    // A small fixed sequence (xorshift): every run blinks at the same moments, and the game's own random
    // numbers are left alone.
    blinkSeed_ ^= blinkSeed_ << 13;
    // Xorshift turns zero into zero, so blinkSeed_ must start at another value for the gaps to
    // vary.
    blinkSeed_ ^= blinkSeed_ >> 17;
    blinkSeed_ ^= blinkSeed_ << 5;
    // unit runs from 0 to 0.9999. With blinkMin 2 and blinkMax 5, a remainder of 5000 gives 2 +
    // 0.5 * 3 = 3.5 seconds; a blinkMax below blinkMin gives blinkMin.
    const float unit = static_cast<float>(blinkSeed_ % 10000) / 10000.0f;
    return blinkMin + unit * std::max(0.0f, blinkMax - blinkMin);
}

namespace {

// A missing part, renderer or sprite leaves the picture as it was.
void Show(engine::Transform* t, const std::shared_ptr<engine::Sprite>& sprite) {
    if (!t) return;
    if (auto sr = t->gameObject()->GetComponent<engine::SpriteRenderer>(); sr && sprite) sr->sprite = sprite;
}

void Visible(engine::Transform* t, bool on) {
    if (t && t->gameObject()->activeSelf() != on) t->gameObject()->SetActive(on);
}

}  // namespace

void CharacterLife::ApplyFace() {
    // The scales are factors on the rest size, and the brow values are added to the rest pose.
    struct Look {
        const std::shared_ptr<engine::Sprite>* eye;
        float eyeScaleX, eyeScaleY;
        bool shines;
        const std::shared_ptr<engine::Sprite>* mouth;
        float mouthScaleX, mouthScaleY;
        float browTilt, browLift;  // degrees (inner ends up when positive), units
    };
    Look look{};
    // A new Face needs its own case here, since look.eye and look.mouth are dereferenced below.
    switch (face_) {
        case Face::Neutral:
            look = {&eye_, 1, 1, true, &mouthSmile_, 0.75f, 0.6f, 0, 0};
            break;
        case Face::Happy:
            look = {&eyeHappy_, 1, 1, false, &mouthSmile_, 1.15f, 1.15f, -4, 0.04f};
            break;
        case Face::Surprised:
            look = {&eye_, 1.15f, 1.2f, true, &mouthO_, 1, 1, 8, 0.09f};
            break;
        case Face::Scared:
            look = {&eye_, 1.25f, 1.3f, true, &mouthO_, 0.9f, 0.7f, 24, 0.07f};
            break;
        case Face::Hurt:
            look = {&eyeX_, 1, 1, false, &mouthWavy_, 1, 1, -14, -0.01f};
            break;
        case Face::Sleepy:
            look = {&eyeClosed_, 1, 1, false, &mouthSmall_, 1, 1, 0, -0.04f};
            break;
        case Face::Sad:
            look = {&eye_, 1, 0.85f, true, &mouthFrown_, 1, 1, 20, -0.02f};
            break;
    }
    for (Part* e : {&eyeL_, &eyeR_}) {
        if (!e->transform) continue;
        Show(e->transform, *look.eye);
        e->transform->SetLocalScale({e->scale.x * look.eyeScaleX, e->scale.y * look.eyeScaleY, e->scale.z});
    }
    Visible(shineL_.transform, look.shines);
    Visible(shineR_.transform, look.shines);
    if (mouth_.transform) {
        Show(mouth_.transform, *look.mouth);
        mouth_.transform->SetLocalScale(
            {mouth_.scale.x * look.mouthScaleX, mouth_.scale.y * look.mouthScaleY, mouth_.scale.z});
    }
    // The left brow's inner end is its right one: tilting it up is a turn to the left (positive).
    if (browL_.transform) {
        browL_.transform->SetLocalEulerAngles({0, 0, browL_.rotationZ + look.browTilt});
        browL_.transform->SetLocalPosition(browL_.position + Vector3{0, look.browLift, 0});
    }
    if (browR_.transform) {
        // The right brow mirrors the left: from a rest angle of 0, a tilt of 24 turns the left one
        // to 24 and this one to -24, which raises both inner ends.
        browR_.transform->SetLocalEulerAngles({0, 0, browR_.rotationZ - look.browTilt});
        browR_.transform->SetLocalPosition(browR_.position + Vector3{0, look.browLift, 0});
    }
}

void CharacterLife::FollowOutcome() {
    auto director = TimeLineMgr::current();
    if (!director) return;
    const int state = static_cast<int>(director->fsm.state());
    // Acts only when the state changes, so a face set later by a marker is not overwritten on
    // every frame.
    if (state == outcomeSeen_) return;
    const int before = outcomeSeen_;
    outcomeSeen_ = state;
    switch (static_cast<TimelineGameStates>(state)) {
        case TimelineGameStates::Win:
            // A win replaces even a face chosen by a marker.
            SetFace(Face::Happy);
            faceFromTimeline_ = false;
            break;
        case TimelineGameStates::Lose:
            // A mishap's own face (hurt, scared, sleepy, ...) stays; otherwise he is sad about it.
            if (!faceFromTimeline_ || face_ == Face::Neutral || face_ == Face::Happy) SetFace(Face::Sad);
            faceFromTimeline_ = false;
            break;
        case TimelineGameStates::Init:
        case TimelineGameStates::Playing:
            // Back at a question after a loss (retry, step back): a fresh face unless a marker chose one.
            if (before == static_cast<int>(TimelineGameStates::Lose) && !faceFromTimeline_)
                SetFace(Face::Neutral);
            break;
        default:
            break;
    }
}

void CharacterLife::Breathe(float dt) {
    const float y = transform()->position().y;
    float speed = dt > 0 ? (y - lastY_) / dt : 0;
    lastY_ = y;
    if (std::abs(speed) > kTeleportSpeed) speed = 0;       // a cut between two places: no stretch, no landing
    // fallSpeed_ still holds the previous frame's speed here, so it must be updated after this
    // test.
    if (fallSpeed_ < -2.0f && speed > -0.5f) squash_ = 1;  // landed
    fallSpeed_ = speed;
    // The squash fades from 1 to 0 in 0.2 seconds.
    squash_ = std::max(0.0f, squash_ - dt / 0.2f);

    // breathPeriod is the length of one breath in seconds and must not be zero.
    const float breath = std::sin(clock_ * 2 * std::numbers::pi_v<float> / breathPeriod) * breathAmount;
    // The stretch grows with speed up to 0.1, reached at 4 units a second. Width goes the opposite
    // way to height: a full squash alone gives 0.82 of the height and 1.14 of the width.
    const float stretch = std::min(std::abs(speed) * 0.025f, 0.1f);
    const float sy = 1 + breath + stretch - 0.18f * squash_;
    const float sx = 1 - breath * 0.5f - stretch * 0.5f + 0.14f * squash_;
    for (const Part& part : figure_)
        part.transform->SetLocalScale({part.scale.x * sx, part.scale.y * sy, part.scale.z});
}

void CharacterLife::Blink(float dt) {
    const bool canBlink = face_ != Face::Happy && face_ != Face::Hurt && face_ != Face::Sleepy;
    // The countdown also runs for faces that do not blink, so the rhythm goes on when an open-eyed
    // face returns.
    nextBlink_ -= dt;
    if (nextBlink_ <= 0) {
        blinkLeft_ = 0.13f;
        nextBlink_ = NextBlinkGap();
    }
    // Read before the countdown, so it is true on the frame in which the blink ends and ApplyFace
    // reopens the eyes once.
    const bool wasClosed = blinkLeft_ > 0;
    blinkLeft_ = std::max(0.0f, blinkLeft_ - dt);
    if (!canBlink) return;
    if (blinkLeft_ > 0) {
        // Repeated on each frame of the blink, because a change of face in the middle of it puts
        // the open eyes back.
        Show(eyeL_.transform, eyeClosed_);
        Show(eyeR_.transform, eyeClosed_);
        Visible(shineL_.transform, false);
        Visible(shineR_.transform, false);
    } else if (wasClosed) {
        ApplyFace();
    }
}

void CharacterLife::MoveEyes(float dt) {
    // The eyes cover a share of the remaining way each frame, 0.2 of it at a dt of 0.02. The cap
    // at 1 keeps a long frame from overshooting.
    const float k = std::min(1.0f, dt * 10);
    look_ = look_ + (lookTarget_ - look_) * k;
    // Looks are in screen terms: a character turned round (mirrored) still looks left when told so.
    const float facing = transform()->lossyScale().x < 0 ? -1.0f : 1.0f;
    const Vector3 offset{look_.x * 0.05f * facing, look_.y * 0.035f, 0};
    for (Part* p : {&eyeL_, &eyeR_, &shineL_, &shineR_})
        if (p->transform) p->transform->SetLocalPosition(p->position + offset);
}

void CharacterLife::KeepShadowOnTheGround() {
    engine::Transform* shadow = shadow_.transform;
    if (!shadow || !shadow->parent()) return;
    const Vector3 at = transform()->position();
    // Below the starting height the ground goes down with the character, so height is never
    // negative.
    const float ground = std::min(groundY_, at.y);
    const float height = at.y - ground;
    const float heroScale = std::abs(transform()->lossyScale().x);
    // One unit up shrinks the shadow to 0.7; from about 2.2 units it stays at 0.35.
    const float s = std::clamp(1 - 0.3f * height, 0.35f, 1.0f) * heroScale;
    shadow->SetPosition({at.x, ground + shadow_.position.y * heroScale, at.z});
    // A world rotation, so the shadow does not tilt with the character.
    shadow->SetRotation(engine::Quaternion::identity());
    const Vector3 parent = shadow->parent()->lossyScale();
    // Turns the wanted world scale into a local one: 0.7 under a parent scaled 0.5 becomes 1.4. A
    // parent scale near zero is not divided by.
    auto over = [](float a, float b) { return std::abs(b) > 1e-6f ? a / b : a; };
    shadow->SetLocalScale({over(s * shadow_.scale.x, parent.x), over(s * shadow_.scale.y, parent.y), 1});
}

void CharacterLife::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    clock_ += dt;
    // Covers a LateUpdate that comes before Start, when groundY_ and lastY_ are not yet taken from
    // the character's position.
    if (!started_) Start();
    // Comes before Blink, so that a new face set during a blink still has its eyes closed in this
    // frame.
    FollowOutcome();
    Breathe(dt);
    Blink(dt);
    MoveEyes(dt);
    KeepShadowOnTheGround();
}

void CharacterLife::Bind(engine::ComponentBinder<CharacterLife>& b) {
    b.Field("breathAmount", &CharacterLife::breathAmount);
    b.Field("breathPeriod", &CharacterLife::breathPeriod);
    b.Field("blinkMin", &CharacterLife::blinkMin);
    b.Field("blinkMax", &CharacterLife::blinkMax);
    // Messages let a timeline marker choose a face or a look by name alone.
    b.Message("FaceNeutral", &CharacterLife::FaceNeutral);
    b.Message("FaceHappy", &CharacterLife::FaceHappy);
    b.Message("FaceSurprised", &CharacterLife::FaceSurprised);
    b.Message("FaceScared", &CharacterLife::FaceScared);
    b.Message("FaceHurt", &CharacterLife::FaceHurt);
    b.Message("FaceSleepy", &CharacterLife::FaceSleepy);
    b.Message("FaceSad", &CharacterLife::FaceSad);
    b.Message("LookLeft", &CharacterLife::LookLeft);
    b.Message("LookRight", &CharacterLife::LookRight);
    b.Message("LookUp", &CharacterLife::LookUp);
    b.Message("LookDown", &CharacterLife::LookDown);
    b.Message("LookAhead", &CharacterLife::LookAhead);
}

// Unlike plain SetFace, this notes that a marker chose the face, so a loss keeps it unless it is
// Neutral or Happy. A win or a loss clears the note.
void CharacterLife::MarkedFace(Face face) {
    faceFromTimeline_ = true;
    SetFace(face);
}
