#pragma once
// Fades every graphic widget under fadeRoots out to fadeOpacity and back in to the alpha each had, over
// fadeTime seconds (after fadeDelay / showDelay). The widgets are collected 0.1 s after the controller
// starts; a new fade stops the running one where it stands and starts from the alpha it left. Only alpha
// changes: nothing is switched on or off.
//
//   {"type": "FadeContoller", "fields": {"fadeTime": 0.5, "fadeOpacity": 0.1, "fadeRoots": [{"ref":
//   "card"}]}} float seconds = fader->FadeOut();       // fadeDelay + fadeTime
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "notify/GraphicData.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class FadeContoller : public engine::Component {
public:
    float fadeTime = 1;
    float fadeDelay = 0;
    float showDelay = 0;
    float fadeOpacity = 0;
    std::vector<engine::Ref<engine::GameObject>> fadeRoots;
    std::vector<std::shared_ptr<NotifyManagerNS::GraphicData>> _graphicSet;
    std::vector<engine::RoutineHandle> _showIEnumerators, _hideIEnumerators;

    float FadeIn();
    float FadeOut();

    void Start() override;
    static void Bind(engine::ComponentBinder<FadeContoller>& b);

private:
    void StopFades();
    engine::Routine CollectLater();
    engine::Routine Fade(std::shared_ptr<NotifyManagerNS::GraphicData> data, bool fadingIn);
};
