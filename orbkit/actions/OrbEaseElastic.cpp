/*
 * Turns elastic ease actions into running states that bend time before handing it to the inner
 * action's state. One macro generates the start, reverse and update code of the three curved
 * forms, so their only differences are the curve called and the form each reverses to.
 */
#include "orbkit/actions/OrbEaseElastic.h"

#include "orbkit/actions/OrbEaseMath.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

std::shared_ptr<OrbActionState> OrbEaseElastic::StartAction(const engine::Ref<engine::GameObject>& target) {
    return MakeState<OrbEaseElasticState>(SharedAs<OrbEaseElastic>(), target);
}

// Name must match both a class pair declared in the header and a function in OrbEaseMath, since
// one token builds all three names. Reverse also reverses InnerAction, so an exception thrown
// there passes through.
#define ORB_DEFINE_ELASTIC_EASE(Name, ReverseName)                                     \
    std::shared_ptr<OrbActionState> OrbEase##Name::StartAction(                        \
        const engine::Ref<engine::GameObject>& target) {                               \
        return MakeState<OrbEase##Name##State>(SharedAs<OrbEase##Name>(), target);     \
    }                                                                                  \
    std::shared_ptr<OrbFiniteTimeAction> OrbEase##Name::Reverse() {                    \
        return std::make_shared<OrbEase##ReverseName>(InnerAction->Reverse(), Period); \
    }                                                                                  \
    void OrbEase##Name##State::Update(float t) {                                       \
        InnerActionState->Update(OrbEaseMath::Name(t, Period));                        \
    }

// In and Out name each other because reversing swaps the ends of the curve; InOut is symmetric and
// names itself.
ORB_DEFINE_ELASTIC_EASE(ElasticIn, ElasticOut)
ORB_DEFINE_ELASTIC_EASE(ElasticOut, ElasticIn)
ORB_DEFINE_ELASTIC_EASE(ElasticInOut, ElasticInOut)

#undef ORB_DEFINE_ELASTIC_EASE

}  // namespace OrbKit::Actions
