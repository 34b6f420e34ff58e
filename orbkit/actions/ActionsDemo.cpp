/*
 * Builds looping action trees and hands them to OrbActionExtension, one per object the scene
 * names. Start does all the work once; the component keeps no handle to the running effects, which
 * the action manager then steps. The moves and jumps come in pairs with opposite offsets, so that
 * a loop ends where it began instead of drifting.
 */
#include "orbkit/actions/ActionsDemo.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Transform.h"
#include "orbkit/actions/OrbActionExtension.h"
#include "orbkit/actions/OrbBlink.h"
#include "orbkit/actions/OrbDelayTime.h"
#include "orbkit/actions/OrbEaseActions.h"
#include "orbkit/actions/OrbEaseElastic.h"
#include "orbkit/actions/OrbFade.h"
#include "orbkit/actions/OrbJumpBy.h"
#include "orbkit/actions/OrbMoveBy.h"
#include "orbkit/actions/OrbRepeatForever.h"
#include "orbkit/actions/OrbRotateBy.h"
#include "orbkit/actions/OrbSequence.h"
#include "orbkit/actions/OrbTint.h"
#include "orbkit/utils/EffectUtil.h"

namespace OrbKit::Actions {

namespace {
using engine::Vector3;
// Each effect's loop is split unevenly, so that a frame two seconds in (the screenshot's) catches every one
// of them part way: the eases 40 % along their curves, the fade at a third, the hop in the air.
constexpr float kEaseOut = 5.0f;
constexpr float kEaseBack = 1.0f;

// The duration is given only to the move; the ease takes its own from the action it wraps.
template <typename Ease>
OrbFiniteTimeActionPtr Eased(float seconds, Vector3 by) {
    return std::make_shared<Ease>(std::make_shared<OrbMoveBy>(seconds, by));
}

// There and back along by, each way eased by one curve, forever.
OrbFiniteTimeActionPtr ThereAndBack(int curve, Vector3 by) {
    // The remainder lets a row of any length cycle through the five curves: entry 7 gives 2, the
    // bounce. The default branch takes remainder 4.
    switch (curve % 5) {
        case 0:
            return OrbSequence::Create(
                {Eased<OrbEaseSineInOut>(kEaseOut, by), Eased<OrbEaseSineInOut>(kEaseBack, -by)});
        case 1:
            return OrbSequence::Create(
                {Eased<OrbEaseBackInOut>(kEaseOut, by), Eased<OrbEaseBackInOut>(kEaseBack, -by)});
        case 2:
            return OrbSequence::Create(
                {Eased<OrbEaseBounceOut>(kEaseOut, by), Eased<OrbEaseBounceOut>(kEaseBack, -by)});
        case 3:
            return OrbSequence::Create(
                {Eased<OrbEaseElasticOut>(kEaseOut, by), Eased<OrbEaseElasticOut>(kEaseBack, -by)});
        default:
            return OrbSequence::Create({Eased<OrbEaseExponentialInOut>(kEaseOut, by),
                                        Eased<OrbEaseExponentialInOut>(kEaseBack, -by)});
    }
}
}  // namespace

// Each reference is tested on its own, so a scene may fill in just some of the fields.
void ActionsDemo::Start() {
    namespace X = OrbActionExtension;
    // One loop lasts 2.5 + 0.5 + 1.5 + 0.5 = 5 s; two seconds in, the first move is at 80 % of its
    // time.
    if (slider)
        X::RepeatForever(
            slider, {std::make_shared<OrbEaseBackOut>(std::make_shared<OrbMoveBy>(2.5f, Vector3(3, 0, 0))),
                     OrbDelayTime::Create(0.5f),
                     std::make_shared<OrbEaseBounceOut>(std::make_shared<OrbMoveBy>(1.5f, Vector3(-3, 0, 0))),
                     OrbDelayTime::Create(0.5f)});
    if (spinner)
        X::RepeatForever(spinner,
                         OrbFiniteTimeActionPtr(std::make_shared<OrbRotateBy>(3.0f, 0.0f, 0.0f, 360.0f)));
    if (fader)
        X::RepeatForever(fader, {std::make_shared<OrbFadeOut>(3.0f), std::make_shared<OrbFadeIn>(1.0f)});
    // Run without a repeat around it, so any looping has to come from the effect itself.
    if (pulse) X::RunAction(pulse, Utils::EffectUtil::CreateBreatheEffect(pulse, 1.15f, 0.85f, 0.5f));
    // Two hops in 3 s take 1.5 s each, so at two seconds the second hop is a third done.
    if (jumper)
        X::RepeatForever(jumper, {std::make_shared<OrbJumpBy>(3.0f, Vector3(2, 0, 0), 0.8f, 2),
                                  std::make_shared<OrbJumpBy>(3.0f, Vector3(-2, 0, 0), 0.8f, 2)});
    if (blinker) X::RepeatForever(blinker, {std::make_shared<OrbBlink>(2.0f, 4), OrbDelayTime::Create(2.0f)});
    // Both targets are absolute colours: the first pass starts from the object's own colour, later
    // ones from the second tint.
    if (tinter)
        X::RepeatForever(tinter, {std::make_shared<OrbTintTo>(2.0f, 1.0f, 0.35f, 0.3f),
                                  std::make_shared<OrbTintTo>(2.0f, 0.3f, 0.6f, 1.0f)});
    // An empty slot is skipped but still counts, so the entries after it keep their curves.
    for (size_t i = 0; i < easeRow.size(); ++i)
        if (easeRow[i])
            X::RepeatForever(easeRow[i], ThereAndBack(static_cast<int>(i), Vector3(easeDistance, 0, 0)));
}

void ActionsDemo::Bind(engine::ComponentBinder<ActionsDemo>& b) {
    b.Field("slider", &ActionsDemo::slider);
    b.Field("spinner", &ActionsDemo::spinner);
    b.Field("fader", &ActionsDemo::fader);
    b.Field("pulse", &ActionsDemo::pulse);
    b.Field("jumper", &ActionsDemo::jumper);
    b.Field("blinker", &ActionsDemo::blinker);
    b.Field("tinter", &ActionsDemo::tinter);
    b.Field("easeRow", &ActionsDemo::easeRow);
    b.Field("easeDistance", &ActionsDemo::easeDistance);
}

}  // namespace OrbKit::Actions
