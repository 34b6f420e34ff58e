#pragma once
// The curve eases: each updates its inner action with one curve of OrbEaseMath applied to t. The "In" form
// reverses to the "Out" form and back; "InOut" reverses to itself (each reverse also reverses the inner
// action).
//
//   auto drop = std::make_shared<OrbEaseBounceOut>(std::make_shared<OrbMoveBy>(0.8f, Vector3(0, -3, 0)));
//   auto pop = std::make_shared<OrbEaseBackOut>(std::make_shared<OrbScaleTo>(0.25f, 1.0f));
//
// OrbEaseExponentialIn ends its inner action at 0.999 (not 1) and OrbEaseExponentialInOut runs it from
// 0.00048828125 to 0.99951171875: an eased move stops just short (a world move places itself on its end).
#include "orbkit/actions/OrbActionEase.h"

// Declares OrbEase<Name> (an OrbActionEase) and OrbEase<Name>State, whose Update applies the curve.
#define ORB_DECLARE_CURVE_EASE(Name)                                                                         \
    class OrbEase##Name : public OrbActionEase {                                                             \
    public:                                                                                                  \
        explicit OrbEase##Name(OrbFiniteTimeActionPtr action) : OrbActionEase(std::move(action)) {}          \
        std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override; \
        std::shared_ptr<OrbFiniteTimeAction> Reverse() override;                                             \
    };                                                                                                       \
    class OrbEase##Name##State : public OrbActionEaseState {                                                 \
    public:                                                                                                  \
        OrbEase##Name##State(std::shared_ptr<OrbEase##Name> action,                                          \
                             const engine::Ref<engine::GameObject>& target)                                  \
            : OrbActionEaseState(std::move(action), target) {}                                               \
        void Update(float t) override;                                                                       \
        bool DescribeTween(OrbTween& tween) const override;                                                  \
    };

namespace OrbKit::Actions {

ORB_DECLARE_CURVE_EASE(SineIn)
ORB_DECLARE_CURVE_EASE(SineOut)
ORB_DECLARE_CURVE_EASE(SineInOut)
ORB_DECLARE_CURVE_EASE(QuadIn)
ORB_DECLARE_CURVE_EASE(QuadOut)
ORB_DECLARE_CURVE_EASE(QuadInOut)
ORB_DECLARE_CURVE_EASE(CubicIn)
ORB_DECLARE_CURVE_EASE(CubicOut)
ORB_DECLARE_CURVE_EASE(CubicInOut)
ORB_DECLARE_CURVE_EASE(QuartIn)
ORB_DECLARE_CURVE_EASE(QuartOut)
ORB_DECLARE_CURVE_EASE(QuartInOut)
ORB_DECLARE_CURVE_EASE(QuintIn)
ORB_DECLARE_CURVE_EASE(QuintOut)
ORB_DECLARE_CURVE_EASE(QuintInOut)
ORB_DECLARE_CURVE_EASE(ExponentialIn)
ORB_DECLARE_CURVE_EASE(ExponentialOut)
ORB_DECLARE_CURVE_EASE(ExponentialInOut)
ORB_DECLARE_CURVE_EASE(CircIn)
ORB_DECLARE_CURVE_EASE(CircOut)
ORB_DECLARE_CURVE_EASE(CircInOut)
ORB_DECLARE_CURVE_EASE(BackIn)
ORB_DECLARE_CURVE_EASE(BackOut)
ORB_DECLARE_CURVE_EASE(BackInOut)
ORB_DECLARE_CURVE_EASE(BounceIn)
ORB_DECLARE_CURVE_EASE(BounceOut)
ORB_DECLARE_CURVE_EASE(BounceInOut)

}  // namespace OrbKit::Actions

#undef ORB_DECLARE_CURVE_EASE
