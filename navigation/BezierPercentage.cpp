/*
 * Reads the control points once in Start and keeps them in p0 to p3. Update then computes the
 * position from percent and these copies, so moving the route's children later does not change the
 * curve.
 */
#include "navigation/BezierPercentage.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Log.h"
#include "navigation/BezierCurve.h"
#include "navigation/BezierFollow.h"

void BezierPercentage::Start() {
    speedModifier = BezierFollow::kDefaultSpeed;
    routeToGo = 0;
    tParam = 0;
    routineAllowed = true;
    BezierCurve curve;
    // The empty test comes first, as routes[0] must not be read from an empty list.
    _hasCurve = !routes.empty() && BezierCurve::FromRoute(routes[0].get(), curve);
    if (!_hasCurve) {
        // Without a curve the object stays where it is.
        engine::Log::Warning("BezierPercentage: the first route of '" + name() +
                             "' needs four control points");
        return;
    }
    p0 = curve.p0, p1 = curve.p1, p2 = curve.p2, p3 = curve.p3;
}

void BezierPercentage::Update() {
    if (!_hasCurve) return;
    // A percent of 25 gives 0.25. Nothing is clamped, so values outside 0..100 continue the curve
    // beyond its ends.
    tParam = percent / 100;
    const BezierCurve curve{p0, p1, p2, p3};
    catPosition = curve.Point(tParam);
    transform()->SetPosition(curve.At(tParam));
}

void BezierPercentage::Bind(engine::ComponentBinder<BezierPercentage>& b) {
    b.Field("routes", &BezierPercentage::routes);
    b.Field("percent", &BezierPercentage::percent);
}
