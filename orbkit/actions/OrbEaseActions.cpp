/*
 * Puts each named easing curve between an action's running state and the state of the action it
 * wraps. Starting an ease builds its state from the shared action and the target; each update then
 * bends t through one OrbEaseMath function and hands the result to the inner state, which sees
 * only eased time. That time can leave 0 to 1: BackOut(0.5) is about 1.088, so inner actions must
 * accept overshoot. DescribeTween offers the same curve as a function pointer, so it has to match
 * the one Update calls. Its exact type check makes a subclass of a state answer false, since an
 * overridden Update might no longer follow that curve.
 */
#include "orbkit/actions/OrbEaseActions.h"

#include <typeinfo>

#include "orbkit/actions/OrbEaseMath.h"
#include "orbkit/actions/OrbStatePool.h"

// Defines the pieces of one curve ease: its start, its reverse (the mirrored curve over the reversed inner
// action) and the state's Update.
#define ORB_DEFINE_CURVE_EASE(Name, Curve, ReverseName)                                                    \
    std::shared_ptr<OrbActionState> OrbEase##Name::StartAction(                                            \
        const engine::Ref<engine::GameObject>& target) {                                                   \
        return MakeState<OrbEase##Name##State>(SharedAs<OrbEase##Name>(), target);                         \
    }                                                                                                      \
    std::shared_ptr<OrbFiniteTimeAction> OrbEase##Name::Reverse() {                                        \
        return std::make_shared<OrbEase##ReverseName>(InnerAction->Reverse());                             \
    }                                                                                                      \
    void OrbEase##Name##State::Update(float t) {                                                           \
        InnerActionState->Update(OrbEaseMath::Curve(t));                                                   \
    }                                                                                                      \
    bool OrbEase##Name##State::DescribeTween(OrbTween& tween) const {                                      \
        return typeid(*this) == typeid(OrbEase##Name##State) && DescribeEased(tween, &OrbEaseMath::Curve); \
    }

namespace OrbKit::Actions {

ORB_DEFINE_CURVE_EASE(SineIn, SineIn, SineOut)
ORB_DEFINE_CURVE_EASE(SineOut, SineOut, SineIn)
ORB_DEFINE_CURVE_EASE(SineInOut, SineInOut, SineInOut)
ORB_DEFINE_CURVE_EASE(QuadIn, QuadIn, QuadOut)
ORB_DEFINE_CURVE_EASE(QuadOut, QuadOut, QuadIn)
ORB_DEFINE_CURVE_EASE(QuadInOut, QuadInOut, QuadInOut)
ORB_DEFINE_CURVE_EASE(CubicIn, CubicIn, CubicOut)
ORB_DEFINE_CURVE_EASE(CubicOut, CubicOut, CubicIn)
ORB_DEFINE_CURVE_EASE(CubicInOut, CubicInOut, CubicInOut)
ORB_DEFINE_CURVE_EASE(QuartIn, QuartIn, QuartOut)
ORB_DEFINE_CURVE_EASE(QuartOut, QuartOut, QuartIn)
ORB_DEFINE_CURVE_EASE(QuartInOut, QuartInOut, QuartInOut)
ORB_DEFINE_CURVE_EASE(QuintIn, QuintIn, QuintOut)
ORB_DEFINE_CURVE_EASE(QuintOut, QuintOut, QuintIn)
ORB_DEFINE_CURVE_EASE(QuintInOut, QuintInOut, QuintInOut)
ORB_DEFINE_CURVE_EASE(ExponentialIn, ExpoIn, ExponentialOut)
ORB_DEFINE_CURVE_EASE(ExponentialOut, ExpoOut, ExponentialIn)
ORB_DEFINE_CURVE_EASE(ExponentialInOut, ExpoInOut, ExponentialInOut)
ORB_DEFINE_CURVE_EASE(CircIn, CircIn, CircOut)
ORB_DEFINE_CURVE_EASE(CircOut, CircOut, CircIn)
ORB_DEFINE_CURVE_EASE(CircInOut, CircInOut, CircInOut)
ORB_DEFINE_CURVE_EASE(BackIn, BackIn, BackOut)
ORB_DEFINE_CURVE_EASE(BackOut, BackOut, BackIn)
ORB_DEFINE_CURVE_EASE(BackInOut, BackInOut, BackInOut)
ORB_DEFINE_CURVE_EASE(BounceIn, BounceIn, BounceOut)
ORB_DEFINE_CURVE_EASE(BounceOut, BounceOut, BounceIn)
ORB_DEFINE_CURVE_EASE(BounceInOut, BounceInOut, BounceInOut)

}  // namespace OrbKit::Actions
