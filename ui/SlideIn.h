#pragma once
// Slides a UI panel in from a side and back. The panel's anchored position when it is first set up is its
// hidden place (originPos); Show moves it by the panel's own size (x ratio) in the slide's direction, or to
// the centre (0, 0) with SlidePOS::Center, in MoveTime seconds, eased out; Hide moves it back, eased in and
// out, and switches panelObjects off at once.
//
//   {"type": "SlideIn", "fields": {"_slideDir": 0, "ShowOnEnable": false, "panelObjects": [{"ref": "body"}]}}
//   float seconds = slide->Show();     // 0.3
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/MessageTarget.h"
#include "engine/ui/RectTransform.h"
#include "ui/BaseUIAction.h"

enum class SlideDir { LeftToRight = 0, RightToLeft = 1, UpToDown = 2, DownToUp = 3, None = 4 };
enum class SlidePOS { Center = 0, Reletive = 1 };

class SlideIn : public BaseUIAction {
public:
    static constexpr float MoveTime = 0.3f;
    static constexpr float RATE = 1.7f;

    engine::Ref<engine::RectTransform> rect;
    float height = 0, width = 0;
    engine::Vector3 originPos;
    SlideDir _slideDir = SlideDir::LeftToRight;
    SlidePOS _sidePos = SlidePOS::Reletive;
    float ratio = 1;
    bool ShowOnEnable = true;
    std::vector<engine::Ref<engine::GameObject>> panelObjects;
    engine::Event<void()> enableAction, disabelAction;
    // The same two events wired from a data file.
    std::vector<engine::MessageTarget> enableActionMessages, disabelActionMessages;
    bool isInit = false;
    bool resetOnDisable = true;

    float Show() override;
    float Hide() override;
    void Init();

    void Awake() override { Init(); }
    void OnEnable() override;
    void OnDisable() override;
    static void Bind(engine::ComponentBinder<SlideIn>& b);

private:
    void Raise(engine::Event<void()>& e, const std::vector<engine::MessageTarget>& messages);
};
