#pragma once
// The character's life between and inside the level's timelines: it breathes and blinks, glances where it
// is told to look, wears a face of its own for the moment (happy, surprised, scared, hurt, sleepy, sad),
// squashes and stretches when it jumps and lands, and keeps its shadow flat on the ground under it.
//
// It sits on the character template's root (the object the timelines move) and works on the template's
// parts by name: "Root" (body parts, "Shadow", "Mouth"), "SM_Chr_Eyes_Male_01" ("Eye L/R", "Shine L/R"),
// "SM_Chr_Eyebrows_01" ("Brow L/R") and the skin bodies. Timelines switch faces and looks with signal
// markers sent to the character: "FaceNeutral", "FaceHappy", "FaceSurprised", "FaceScared", "FaceHurt",
// "FaceSleepy", "FaceSad"; "LookLeft", "LookRight", "LookUp", "LookDown", "LookAhead". Without a marker the
// level's outcome sets the face: happy on a win, sad on a loss (a face a timeline chose for the mishap is
// kept). Everything runs on game time, with its own fixed sequence for blinks, so runs stay deterministic.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
template <typename T>
class ComponentBinder;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine

class CharacterLife : public engine::Component {
public:
    enum class Face { Neutral, Happy, Surprised, Scared, Hurt, Sleepy, Sad };

    float breathAmount = 0.025f;             // the chest's rise, a fraction of the height
    float breathPeriod = 2.4f;               // seconds per breath
    float blinkMin = 2.2f, blinkMax = 4.2f;  // seconds between blinks

    Face face() const { return face_; }
    void SetFace(Face face);
    // Where the eyes look, in the character's own axes (x right, y up), each -1..1.
    void LookAt(float x, float y);

    // The timelines' markers.
    void FaceNeutral() { MarkedFace(Face::Neutral); }
    void FaceHappy() { MarkedFace(Face::Happy); }
    void FaceSurprised() { MarkedFace(Face::Surprised); }
    void FaceScared() { MarkedFace(Face::Scared); }
    void FaceHurt() { MarkedFace(Face::Hurt); }
    void FaceSleepy() { MarkedFace(Face::Sleepy); }
    void FaceSad() { MarkedFace(Face::Sad); }
    void LookLeft() { LookAt(-1, 0); }
    void LookRight() { LookAt(1, 0); }
    void LookUp() { LookAt(0, 1); }
    void LookDown() { LookAt(0, -1); }
    void LookAhead() { LookAt(0, 0); }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    static void Bind(engine::ComponentBinder<CharacterLife>& b);

private:
    struct Part {
        engine::Transform* transform = nullptr;
        engine::Vector3 position, scale;
        float rotationZ = 0;
    };
    Part Find(const char* path) const;
    void MarkedFace(Face face);
    void ApplyFace();
    void FollowOutcome();
    void Breathe(float dt);
    void Blink(float dt);
    void MoveEyes(float dt);
    void KeepShadowOnTheGround();
    float NextBlinkGap();

    Face face_ = Face::Neutral;
    bool faceFromTimeline_ = false;  // a marker chose the face since the level's last choice
    int outcomeSeen_ = -1;           // the director's state the face last followed

    std::vector<Part> figure_;  // the template's top-level parts that breathe together
    Part mouth_, eyeL_, eyeR_, shineL_, shineR_, browL_, browR_, shadow_;
    std::shared_ptr<engine::Sprite> eye_, eyeClosed_, eyeHappy_, eyeX_;
    std::shared_ptr<engine::Sprite> mouthSmile_, mouthO_, mouthSmall_, mouthFrown_, mouthWavy_;

    float clock_ = 0;
    float nextBlink_ = 0, blinkLeft_ = 0;
    uint32_t blinkSeed_ = 0x2545F491u;
    engine::Vector3 look_{}, lookTarget_{};
    float groundY_ = 0, lastY_ = 0, fallSpeed_ = 0, squash_ = 0;
    bool started_ = false;
};
