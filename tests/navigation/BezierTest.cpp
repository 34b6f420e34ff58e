// Bezier routes and followers over real frames: points at known percentages, a follower's timing along a
// chain of routes, routes without enough control points, the camera tracker and the flat look-at.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "navigation/BezierCurve.h"
#include "navigation/BezierFollow.h"
#include "navigation/BezierPercentage.h"
#include "navigation/CameraTrack.h"
#include "navigation/LookAtXZ.h"
#include "navigation/MoveTarget.h"
#include "navigation/Route.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// Runs curve routes and the components that use them through real engine frames and checks where
// objects end up. MakeRoute builds a route from child transforms, a test hands it to a component,
// Step() advances the frames, and ExpectAt reads the position back. Component settings are made
// before the Step() that should act on them. Expected frame counts rest on a frame of 1/60 second.
class BezierTest : public test::EngineFixture {
protected:
    // A route object whose children are the given control points (z is ignored by the curve).
    Ref<Transform> MakeRoute(std::initializer_list<Vector3> points) {
        auto route = Make("Route");
        // The list order becomes the child order; the gizmo test relies on it when it fetches the
        // control points with GetChild(0) to GetChild(3).
        for (Vector3 p : points) Make("P", route->transform())->transform()->SetPosition(p);
        return Ref<Transform>(route->transform());
    }
    static void ExpectAt(const Ref<GameObject>& obj, Vector2 p, float tolerance = 1e-4f) {
        Vector3 at = obj->transform()->position();
        EXPECT_NEAR(at.x, p.x, tolerance);
        EXPECT_NEAR(at.y, p.y, tolerance);
        // z is held to zero whatever tolerance is passed, so a control point's own z leaking
        // through fails here.
        EXPECT_FLOAT_EQ(at.z, 0);
    }
};

TEST_F(BezierTest, APercentageSitsAtTheEndsAndTheMiddleOfTheFirstRoute) {
    const Vector2 p0(0, 0), p1(1, 4), p2(3, 4), p3(4, 0);
    auto route = MakeRoute({{p0.x, p0.y, 7}, {p1.x, p1.y, 0}, {p2.x, p2.y, 0}, {p3.x, p3.y, 0}});
    // All four points coincide, so a percentage spread over both routes would show up as (9, 9) at
    // 100.
    auto other = MakeRoute({{9, 9, 0}, {9, 9, 0}, {9, 9, 0}, {9, 9, 0}});
    auto obj = Make("Marker");
    auto percentage = obj->AddComponent<BezierPercentage>();
    percentage->routes = {route, other};
    // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8 and 1/8, so the middle case is x = (0 + 3 + 9
    // + 4) / 8 = 2 and y = (0 + 12 + 12 + 0) / 8 = 3.
    const struct {
        float percent;
        Vector2 expected;
    } cases[] = {{0, p0}, {50, (p0 + p1 * 3 + p2 * 3 + p3) / 8}, {100, p3}};
    for (const auto& c : cases) {
        percentage->percent = c.percent;
        Step();
        ExpectAt(obj, c.expected);
    }
}

TEST_F(BezierTest, AFollowerTakesTwoSecondsARouteAndLoopsOverItsChain) {
    auto first = MakeRoute({{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}});
    // Starts where the first route ends, so x keeps growing across the switch and can tell the two
    // routes apart.
    auto second = MakeRoute({{3, 0, 0}, {4, -2, 0}, {5, -2, 0}, {6, 0, 0}});
    auto follower = Make("Follower")->AddComponent<BezierFollow>();
    follower->routes = {first, second};
    Step();  // Start, then the first step along route 0
    EXPECT_EQ(follower->routeToGo, 0);
    EXPECT_FALSE(follower->routineAllowed);

    // Starts at 1 because the Step() above already moved the follower. The cap of 500 ends the
    // loop if the route never changes.
    int frames = 1;
    while (follower->routeToGo == 0 && frames < 500) Step(), ++frames;
    EXPECT_NEAR(frames, 120, 1);                     // 1 / (0.5 x 1/60)
    // One step past the end is t = 1 + 1/120, which is off by about 0.025 in x and 0.05 in y.
    ExpectAt(follower->gameObject(), {3, 0}, 0.1f);  // at the end, or a hair past it
    EXPECT_TRUE(follower->routineAllowed);
    Step();  // the next route starts the next frame
    EXPECT_FALSE(follower->routineAllowed);
    EXPECT_GT(follower->transform()->position().x, 3);
    while (follower->routeToGo == 1 && frames < 500) Step(), ++frames;
    // The single Step() between the loops is not added to frames, so the count lags the real one
    // by a frame; the slack covers rounding on both routes.
    EXPECT_NEAR(frames, 241, 2);
    Step(2);
    EXPECT_EQ(follower->routeToGo, 0);
    // With x at 0, 1, 2, 3 the curve gives x = 3t, so two steps reach 3 x 2/120 = 0.05.
    EXPECT_LT(follower->transform()->position().x, 0.1f);  // back at the start of route 0
}

TEST_F(BezierTest, AFollowerOfOneRouteRepeatsIt) {
    auto only = MakeRoute({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    auto follower = Make("Follower")->AddComponent<BezierFollow>();
    follower->routes = {only};
    // The test's lap is 121 frames. If the follower needs only 120, it gains a frame per lap and
    // tParam reads 62/120 = 0.517 on the last one, still within 0.02; a fourth lap could leave the
    // tolerance.
    for (int lap = 0; lap < 3; ++lap) {
        Step(60);
        EXPECT_NEAR(follower->tParam, 0.5f, 0.02f) << lap;
        Step(61);
        EXPECT_EQ(follower->routeToGo, 0);
    }
}

TEST_F(BezierTest, RoutesWithoutFourControlPointsAreSkippedWithOneWarning) {
    auto shortRoute = MakeRoute({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    auto good = MakeRoute({{5, 0, 0}, {5, 1, 0}, {6, 1, 0}, {6, 0, 0}});
    auto follower = Make("Follower")->AddComponent<BezierFollow>();
    follower->routes = {shortRoute, Ref<Transform>(), good};
    Step(30);
    // One warning is for the three-point route and one for the null reference.
    EXPECT_EQ(CountLogged("needs four control points"), 2);
    EXPECT_GE(follower->transform()->position().x, 5);  // travelling the good one
    // 330 frames are more than two laps of the good route, so the chain passes the bad entries
    // again without a new warning.
    Step(300);
    EXPECT_EQ(CountLogged("needs four control points"), 2);

    auto stuck = Make("Stuck");
    // The nonzero z makes a write visible, since placing an object on a curve sets z to 0.
    stuck->transform()->SetPosition({1, 2, 3});
    stuck->AddComponent<BezierPercentage>()->routes = {shortRoute};
    Step(2);
    EXPECT_EQ(stuck->transform()->position(), Vector3(1, 2, 3));
    EXPECT_TRUE(Logged("BezierPercentage: the first route of 'Stuck' needs four control points"));
}

TEST_F(BezierTest, TheDebugDrawingHasTwentyPointsAndTheHandles) {
    auto route = MakeRoute({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    auto gizmo = route->gameObject()->AddComponent<Route>();
    for (int i = 0; i < 4; ++i) gizmo->controlPoints.emplace_back(route->GetChild(i)->gameObject());
    auto points = gizmo->GizmoPoints();
    ASSERT_EQ(points.size(), 20u);
    EXPECT_EQ(points.front(), Vector2(0, 0));
    const BezierCurve curve{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Steps of 0.05 from t = 0 put the twentieth point at 0.95, short of the end: x is about
    // 0.993, not 1.
    EXPECT_NEAR(points.back().x, curve.Point(0.95f).x, 1e-4f);
    EXPECT_EQ(gizmo->GizmoHandles().size(), 2u);
    // Three points give no drawing at all instead of a partial one.
    gizmo->controlPoints.pop_back();
    EXPECT_TRUE(gizmo->GizmoPoints().empty());
}

TEST_F(BezierTest, ACameraKeepsItsDistanceFromTheMarkedTarget) {
    // The camera is built before its target (as a scene listing it first would): it finds it when it starts.
    auto camera = Make("Camera");
    camera->transform()->SetPosition({0, 0, -10});
    auto track = camera->AddComponent<CameraTrack>();
    EXPECT_FALSE(track->target);
    auto target = Make("Target");
    target->AddComponent<VIZDemo::MoveTarget>();
    Step();
    EXPECT_EQ(track->target, target);
    for (Vector3 p : {Vector3(5, 0, 0), Vector3(-3, 2, 8)}) {
        target->transform()->SetPosition(p);
        Step();
        // The offset holds in full one frame after the move, with no smoothing: a target at (-3,
        // 2, 8) puts the camera at (-3, 2, -2).
        EXPECT_EQ(camera->transform()->position(), p + Vector3(0, 0, -10));
    }
}

TEST_F(BezierTest, LookAtXZTurnsAboutTheVerticalAxisOnly) {
    auto turret = Make("Turret");
    turret->transform()->SetPosition({0, 1, 0});
    auto look = turret->AddComponent<LookAtXZ>();
    look->Target = Make("Target");
    // The target is 9 higher than the turret, so a look-at that kept the height would tilt
    // steeply. Without it the direction is (3, 0, 3), which normalizes to sqrt(0.5) on x and z.
    look->Target->transform()->SetPosition({3, 10, 3});
    Step();
    const Vector3 forward = turret->transform()->forward();
    EXPECT_NEAR(forward.y, 0, 1e-5);
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-4);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-4);
}

}  // namespace
