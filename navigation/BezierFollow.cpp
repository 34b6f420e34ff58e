/*
 * Update starts a routine for the current route while routineAllowed is true. The routine clears
 * that flag, moves the object a step per frame, then resets tParam, picks the next route and sets
 * the flag again, so the routes run one at a time.
 */
#include "navigation/BezierFollow.h"

#include <string>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "navigation/BezierCurve.h"

void BezierFollow::Start() {
    routeToGo = 0;
    tParam = 0;
    // Overwrites any speed set before Start; a different speed has to be set afterwards.
    speedModifier = kDefaultSpeed;
    routineAllowed = true;
}

void BezierFollow::Update() {
    if (routineAllowed && !routes.empty()) StartRoutine(GoByTheRoute(routeToGo));
}

void BezierFollow::NextRoute() {
    routeToGo += 1;
    // With three routes, index 2 steps to 3, which is past the last, and wraps to 0.
    if (routeToGo > static_cast<int>(routes.size()) - 1) routeToGo = 0;
}

engine::Routine BezierFollow::GoByTheRoute(int routeNum) {
    if (routeNum < 0 || routeNum >= static_cast<int>(routes.size())) {
        routeToGo = 0;  // the list was shortened meanwhile: start over
        co_return;
    }
    routineAllowed = false;
    BezierCurve curve;
    const engine::Transform* route = routes[routeNum].get();
    if (!BezierCurve::FromRoute(route, curve)) {
        // A route without four control points has no curve: it is skipped (and reported once).
        _warned.resize(routes.size());
        if (!_warned[routeNum]) {
            _warned[routeNum] = true;
            engine::Log::Warning("BezierFollow: route " + std::to_string(routeNum) + " of '" + name() +
                                 "' needs four control points; skipped");
        }
        // Advances before the flag is released, so the next routine does not get the same unusable
        // route again, unless it is the only one.
        NextRoute();
        routineAllowed = true;
        co_return;
    }
    while (tParam < 1) {
        tParam += engine::Time::deltaTime() * speedModifier;
        catPosition = curve.Point(tParam);
        transform()->SetPosition(curve.At(tParam));
        co_await engine::WaitForEndOfFrame();
    }
    tParam = 0;
    NextRoute();
    routineAllowed = true;
}

void BezierFollow::Bind(engine::ComponentBinder<BezierFollow>& b) {
    b.Field("routes", &BezierFollow::routes);
}
