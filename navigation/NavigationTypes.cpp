/*
 * Makes the navigation components available by name: each Register call ties one class to a
 * string, and MoveTarget's field binding is defined alongside.
 */
#include "navigation/NavigationTypes.h"

#include "engine/core/ComponentBinder.h"
#include "navigation/BezierFollow.h"
#include "navigation/BezierPercentage.h"
#include "navigation/CameraTrack.h"
#include "navigation/LookAtXZ.h"
#include "navigation/MoveTarget.h"
#include "navigation/Route.h"

namespace VIZDemo {
void MoveTarget::Bind(engine::ComponentBinder<MoveTarget>& b) {
    b.Field("TagetIndex", &MoveTarget::TagetIndex);
}
}  // namespace VIZDemo

namespace navigation {

void RegisterTypes() {
    // Data refers to a component by this string, not by its C++ name: renaming a class is
    // harmless, changing its string breaks existing data.
    engine::ComponentTypes::Register<Route>("Route");
    engine::ComponentTypes::Register<BezierFollow>("BezierFollow");
    engine::ComponentTypes::Register<BezierPercentage>("BezierPercentage");
    engine::ComponentTypes::Register<CameraTrack>("CameraTrack");
    engine::ComponentTypes::Register<LookAtXZ>("LookAtXZ");
    engine::ComponentTypes::Register<VIZDemo::MoveTarget>("MoveTarget");
}

}  // namespace navigation
