/*
 * Switches visibility or activity in a single step, in the constructors of the states. StartAction
 * builds the state through MakeState, so the change has already been made when StartAction
 * returns. Each constructor leaves things alone when the target is null, and those that work on
 * the renderer also do so when there is none.
 */
#include "orbkit/actions/OrbVisibility.h"

#include "engine/render/Renderer.h"
#include "orbkit/actions/OrbStatePool.h"

namespace OrbKit::Actions {

// Relies on the naming rule of the declaring macro in the header: the state class is the action's
// name followed by State. A new action needs a line in both lists, plus its own Reverse and state
// constructor.
#define ORB_DEFINE_CREATION_ACTION_START(Name)                                                         \
    std::shared_ptr<OrbActionState> Name::StartAction(const engine::Ref<engine::GameObject>& target) { \
        return MakeState<Name##State>(SharedAs<Name>(), target);                                       \
    }

ORB_DEFINE_CREATION_ACTION_START(OrbShow)
ORB_DEFINE_CREATION_ACTION_START(OrbHide)
ORB_DEFINE_CREATION_ACTION_START(OrbToggleVisibility)
ORB_DEFINE_CREATION_ACTION_START(OrbEnabled)
ORB_DEFINE_CREATION_ACTION_START(OrbDisabled)

#undef ORB_DEFINE_CREATION_ACTION_START

std::shared_ptr<OrbFiniteTimeAction> OrbShow::Reverse() {
    return std::make_shared<OrbHide>();
}
std::shared_ptr<OrbFiniteTimeAction> OrbHide::Reverse() {
    return std::make_shared<OrbShow>();
}
std::shared_ptr<OrbFiniteTimeAction> OrbToggleVisibility::Reverse() {
    return std::make_shared<OrbActionInstant>();
}
std::shared_ptr<OrbFiniteTimeAction> OrbEnabled::Reverse() {
    return std::make_shared<OrbShow>();
}
std::shared_ptr<OrbFiniteTimeAction> OrbDisabled::Reverse() {
    return std::make_shared<OrbShow>();
}

OrbShowState::OrbShowState(std::shared_ptr<OrbShow> action, const engine::Ref<engine::GameObject>& target)
    : OrbActionInstantState(action, target) {
    if (!target) return;
    // Sets the flag outright, so running it on an enabled renderer changes nothing.
    if (auto r = target->GetComponent<engine::Renderer>()) r->SetEnabled(true);
}

OrbHideState::OrbHideState(std::shared_ptr<OrbHide> action, const engine::Ref<engine::GameObject>& target)
    : OrbActionInstantState(action, target) {
    if (!target) return;
    auto r = target->GetComponent<engine::Renderer>();
    if (!r) return;
    if (auto material = r->material()) {
        // The colour is read, changed and written back whole, so red, green and blue survive and
        // only the alpha drops to 0.
        engine::Color c = material->color();
        c.a = 0.0f;
        material->SetColor(c);
    }
}

OrbToggleVisibilityState::OrbToggleVisibilityState(std::shared_ptr<OrbToggleVisibility> action,
                                                   const engine::Ref<engine::GameObject>& target)
    : OrbActionInstantState(action, target) {
    if (!target) return;
    // Depends on the flag's current value, so two toggles in a row cancel out.
    if (auto r = target->GetComponent<engine::Renderer>()) r->SetEnabled(!r->enabled());
}

OrbEnabledState::OrbEnabledState(std::shared_ptr<OrbEnabled> action,
                                 const engine::Ref<engine::GameObject>& target)
    : OrbActionInstantState(action, target) {
    // Acts on the object itself and leaves the renderer's enabled flag as it is.
    if (target) target->SetActive(true);
}

OrbDisabledState::OrbDisabledState(std::shared_ptr<OrbDisabled> action,
                                   const engine::Ref<engine::GameObject>& target)
    : OrbActionInstantState(action, target) {
    // The object is deactivated while its state is still being constructed, before the caller of
    // StartAction receives that state.
    if (target) target->SetActive(false);
}

}  // namespace OrbKit::Actions
