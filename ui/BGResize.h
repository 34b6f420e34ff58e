#pragma once
// Backgrounds for a 2D orthographic camera. BGResize stretches its sprite over the whole screen with a
// 20 % margin (room for tilting it with the gyroscope when isTilting); BGFitResize fits its sprite inside
// the screen, keeping its aspect and UpDown / LeftRight pixels free. Both follow the screen: they fit when
// they start and again whenever the screen's size changes. A press on the background's collider (not
// under a UI widget) raises OnMouseDownEvent.
//
//   {"type": "SpriteRenderer", "fields": {"sprite": "sprites/uikit:backdrop"}}, {"type": "BGResize"}
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/MessageTarget.h"
#include "notify/INotifyListener.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

// What both backgrounds share: the sprite renderer and the press on their collider.
class BackgroundBase : public engine::Component, public engine::MouseCallbacks {
public:
    engine::Ref<engine::SpriteRenderer> sr;
    engine::Vector3 touchPos;
    engine::Event<void()> OnMouseDownEvent;
    std::vector<engine::MessageTarget> OnMouseDownMessages;  // the same event wired from a data file

    void OnMouseDown() override;
    static void Bind(engine::ComponentBinder<BackgroundBase>& b);

protected:
    // The camera's orthographic size, the screen and the sprite's size in units; false without them.
    bool Measure(float& o, float& W, float& H, float& w, float& h) const;
    bool ScreenChanged();

private:
    int lastWidth_ = 0, lastHeight_ = 0;
};

class BGResize : public BackgroundBase, public NotifyManagerNS::INotifyListener {
public:
    static engine::Ref<BGResize>& current();
    bool isPortrait = true;
    bool isTilting = false;
    float screenWidth = 0, screenHeight = 0;

    void Resize();
    void UnconditionalResize();
    void SetBg(std::shared_ptr<engine::Sprite> sp);
    void OnNotifying(const std::string& eventName, const NotifyManagerNS::NotifyArgs& data) override;
    static float GetAroundNum(float v);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    static void Bind(engine::ComponentBinder<BGResize>& b);

private:
    void CheckIsTilting();
};

class BGFitResize : public BackgroundBase {
public:
    int UpDown = 0;
    int LeftRight = 0;

    void Resize();
    void SetBg(std::shared_ptr<engine::Sprite> sp);

    void Awake() override;
    void Start() override { Resize(); }
    void LateUpdate() override;
    static void Bind(engine::ComponentBinder<BGFitResize>& b);
};
