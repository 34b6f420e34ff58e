/*
 * Declares the elastic ease actions and the states that play them. An action holds the settings
 * and can be started on a target; starting it creates a state, which copies the period and feeds
 * eased time to the inner action's state. The curved forms come from a macro that derives one
 * action and one state per curve from the shared base pair.
 */
#pragma once
// Elastic eases: a wobble with a period (0.3 unless given). The plain OrbEaseElastic passes time through and
// has no reverse (it returns none; a composite reversing it gets a missing child): use the In, Out or InOut
// form, which reverse to one another with the same period.
//
//   auto wobble = std::make_shared<OrbEaseElasticOut>(std::make_shared<OrbScaleTo>(0.6f, 1.0f), 0.4f);
#include "orbkit/actions/OrbActionEase.h"

namespace OrbKit::Actions {

// Base of the curved forms, which inherit its period and replace both StartAction and Reverse.
class OrbEaseElastic : public OrbActionEase {
public:
    static constexpr float kDefaultPeriod = 0.3f;
    OrbEaseElastic(OrbFiniteTimeActionPtr action, float period)
        : OrbActionEase(std::move(action)), Period(period) {}
    explicit OrbEaseElastic(OrbFiniteTimeActionPtr action)
        : OrbEaseElastic(std::move(action), kDefaultPeriod) {}

    // Length of one wobble in the curve's own time. For In and Out, 0.3 means 0.3 of the duration,
    // or about 3.3 wobbles in all; InOut runs its curve over -1 to 1, so there the same wobble
    // takes 0.15 of the duration.
    float Period;

    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    // None.
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override { return nullptr; }
};

class OrbEaseElasticState : public OrbActionEaseState {
public:
    // The action is copied to the base, not moved, because action->Period is read after the base
    // is built; a move could leave the pointer null by then.
    OrbEaseElasticState(std::shared_ptr<OrbEaseElastic> action, const engine::Ref<engine::GameObject>& target)
        : OrbActionEaseState(action, target), Period(action->Period) {}
    // Copied at start, so changing the action's Period later does not affect a running state.
    float Period;
};

// Each derived action needs its own StartAction: the inherited one would create the plain state,
// which has no elastic curve.
#define ORB_DECLARE_ELASTIC_EASE(Name)                                                                       \
    class OrbEase##Name : public OrbEaseElastic {                                                            \
    public:                                                                                                  \
        OrbEase##Name(OrbFiniteTimeActionPtr action, float period)                                           \
            : OrbEaseElastic(std::move(action), period) {}                                                   \
        explicit OrbEase##Name(OrbFiniteTimeActionPtr action) : OrbEaseElastic(std::move(action)) {}         \
        std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override; \
        std::shared_ptr<OrbFiniteTimeAction> Reverse() override;                                             \
    };                                                                                                       \
    class OrbEase##Name##State : public OrbEaseElasticState {                                                \
    public:                                                                                                  \
        OrbEase##Name##State(std::shared_ptr<OrbEase##Name> action,                                          \
                             const engine::Ref<engine::GameObject>& target)                                  \
            : OrbEaseElasticState(std::move(action), target) {}                                              \
        void Update(float t) override;                                                                       \
    };

ORB_DECLARE_ELASTIC_EASE(ElasticIn)
ORB_DECLARE_ELASTIC_EASE(ElasticOut)
ORB_DECLARE_ELASTIC_EASE(ElasticInOut)

#undef ORB_DECLARE_ELASTIC_EASE

}  // namespace OrbKit::Actions
