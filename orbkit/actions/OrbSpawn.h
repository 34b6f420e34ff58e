#pragma once
// Two actions at the same time; the shorter one is lengthened with a delay so that both last the spawn's
// duration. Longer lists are nested pairs, as for sequences. Both children start when the spawn starts.
//
//   auto pop = OrbSpawn::Create({std::make_shared<OrbScaleTo>(0.3f, 1.2f),
//   std::make_shared<OrbFadeIn>(0.3f)});
#include "orbkit/actions/OrbFiniteTimeAction.h"

namespace OrbKit::Actions {

class OrbSpawn : public OrbFiniteTimeAction {
public:
    OrbSpawn(OrbFiniteTimeActionPtr action1, OrbFiniteTimeActionPtr action2);
    // Throws OrbArgumentError for an empty array.
    explicit OrbSpawn(const OrbFiniteTimeActions& actions);
    static std::shared_ptr<OrbSpawn> Create(const OrbFiniteTimeActions& actions);

    OrbFiniteTimeActionPtr ActionOne;
    OrbFiniteTimeActionPtr ActionTwo;

    // Sets the duration (the longer child's) and pads the shorter child with a delay. Both must be present.
    void InitOrbSpawn(OrbFiniteTimeActionPtr action1, OrbFiniteTimeActionPtr action2);
    std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override;
    std::shared_ptr<OrbFiniteTimeAction> Reverse() override;
};

class OrbSpawnState : public OrbFiniteTimeActionState {
public:
    OrbSpawnState(std::shared_ptr<OrbSpawn> action, const engine::Ref<engine::GameObject>& target);

    OrbFiniteTimeActionPtr ActionOne;
    std::shared_ptr<OrbFiniteTimeActionState> ActionStateOne;
    OrbFiniteTimeActionPtr ActionTwo;
    std::shared_ptr<OrbFiniteTimeActionState> ActionStateTwo;

    void Stop() override;
    void Update(float t) override;
};

}  // namespace OrbKit::Actions
