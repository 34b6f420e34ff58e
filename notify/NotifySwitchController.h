#pragma once
// A show/hide component that fades a set of UI widgets in or out on two notifications: the images and
// texts it lists plus every widget on (or below the active part of) its fade roots. A fade-out waits
// fadeDelay seconds, remembers each widget's alpha and active flag, then lowers the alpha by fadeSpeed per
// second down to fadeOpacity; a fade-in waits showDelay seconds and raises the alpha back to what the last
// fade-out remembered. With IsCtrlObjectActive the widgets' objects are switched off after a fade-out and
// back (to their remembered flag) before a fade-in. Every show or hide first stops the fades still running.
// A subclass supplies SetEvents (for its own use; nothing here calls it).
//
//   class HudFader : public NotifyManagerNS::NotifySwitchController {
//       void SetEvents() override {}
//   };
//   // scene data: "activeEventName": "hud_show", "inactiveEventName": "hud_hide", "fadeSpeed": 2,
//   //             "fadeRoots": [{"ref": "hud"}]
//   NotifyManager::Post("hud_hide");     // the HUD fades out over half a second
//
// A fade may overshoot its target by one frame's step; it is not clamped.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "notify/GraphicData.h"
#include "notify/INotifyListener.h"

namespace NotifyManagerNS {

class NotifySwitchController : public engine::Component, public INotifyListener {
public:
    bool IsOn = true;
    bool IsCtrlObjectActive = false;
    std::string activeEventName;
    std::string inactiveEventName;
    float fadeSpeed = 0.1f;  // alpha per second
    float fadeDelay = 0;
    float showDelay = 0;
    float fadeOpacity = 0;
    std::vector<engine::Ref<engine::Image>> images;
    std::vector<engine::Ref<engine::Text>> texts;
    std::vector<engine::Ref<engine::GameObject>> fadeRoots;

    // The active name shows (IsOn true), the inactive name hides (IsOn false); others are ignored.
    void OnNotifying(const std::string& eventName, const NotifyArgs& data) override;
    virtual void SetEvents() = 0;

    void Show();
    void Hide();
    void ShowGraphics();
    void HideGraphic();
    void StopGrphicEnumerator();

    // The widgets collected when the component started, in collection order.
    const std::vector<std::shared_ptr<GraphicData>>& graphicSet() const { return _graphicSet; }

    void Start() override;
    void OnDestroy() override;

    static void Bind(engine::ComponentBinder<NotifySwitchController>& b);

private:
    void AddToGraphicDict(const engine::Ref<engine::Graphic>& graphic);
    void SetGrphicsDisActive();
    engine::Routine FadeIn(std::shared_ptr<GraphicData> entry);
    engine::Routine FadeOut(std::shared_ptr<GraphicData> entry);

    std::vector<std::shared_ptr<GraphicData>> _graphicSet;
    std::vector<engine::RoutineHandle> _showIEnumerators;
    std::vector<engine::RoutineHandle> _hideIEnumerators;
};

}  // namespace NotifyManagerNS
