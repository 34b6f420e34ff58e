#pragma once
// Instant actions that act the moment they start (inside RunAction, or when a sequence reaches them):
// OrbShow enables the object's renderer; OrbHide sets its material alpha to 0 (it does not disable the
// renderer, and OrbShow does not restore the alpha); OrbToggleVisibility flips the renderer's enabled flag;
// OrbEnabled / OrbDisabled activate / deactivate the object.
//
//   OrbActionExtension::RunActions(toast, {std::make_shared<OrbEnabled>(), OrbDelayTime::Create(2.0f),
//                                          OrbDisabled::Create()});   // every one of them has Create()
#include "orbkit/actions/OrbActionInstant.h"

namespace OrbKit::Actions {

// Declares an instant action acting at creation: Name with StartAction and Reverse, and NameState whose
// constructor acts.
#define ORB_DECLARE_CREATION_ACTION(Name)                                                                    \
    class Name : public OrbActionInstant {                                                                   \
    public:                                                                                                  \
        static std::shared_ptr<Name> Create() { return std::make_shared<Name>(); }                           \
        std::shared_ptr<OrbActionState> StartAction(const engine::Ref<engine::GameObject>& target) override; \
        std::shared_ptr<OrbFiniteTimeAction> Reverse() override;                                             \
    };                                                                                                       \
    class Name##State : public OrbActionInstantState {                                                       \
    public:                                                                                                  \
        Name##State(std::shared_ptr<Name> action, const engine::Ref<engine::GameObject>& target);            \
    };

ORB_DECLARE_CREATION_ACTION(OrbShow)
ORB_DECLARE_CREATION_ACTION(OrbHide)
ORB_DECLARE_CREATION_ACTION(OrbToggleVisibility)
ORB_DECLARE_CREATION_ACTION(OrbEnabled)
ORB_DECLARE_CREATION_ACTION(OrbDisabled)

#undef ORB_DECLARE_CREATION_ACTION

}  // namespace OrbKit::Actions
