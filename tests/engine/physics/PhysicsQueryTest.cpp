// Queries: what lies under a point (2D rays of zero length, OverlapPoint), every hit of a 3D ray, masks,
// triggers, and shapes turned and scaled by their transforms.
#include <gmock/gmock.h>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Places simple colliders and asks the 2D and 3D queries what they find, with expected values that
// follow from centres and half sizes. Box2 and Box3 create an object with one collider and return
// it, so a test can go on to turn, scale, disable or re-layer it. The queries are made straight
// after such changes, without stepping the engine, so they have to work from the current
// transforms. In 2D the z position has no part in whether a shape is hit, but it decides which of
// several overlapping shapes comes first.
class PhysicsQueryTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterPhysicsTypes();
    }
    Ref<BoxCollider2D> Box2(const std::string& name, Vector3 at, Vector2 size = {1, 1}) {
        auto obj = Make(name);
        obj->transform()->SetPosition(at);
        auto c = obj->AddComponent<BoxCollider2D>();
        c->size = size;
        return c;
    }
    Ref<BoxCollider> Box3(const std::string& name, Vector3 at, Vector3 size = {1, 1, 1}) {
        auto obj = Make(name);
        obj->transform()->SetPosition(at);
        auto c = obj->AddComponent<BoxCollider>();
        c->size = size;
        return c;
    }
    // A miss converts to false and has no collider to name, so it is turned into "none" before the
    // collider is touched.
    static std::string NameOf(const RaycastHit2D& h) { return h ? h.collider->name() : "none"; }
};

// The zero-length ray and OverlapPoint must agree on each point. The coin is centred at x 3 with
// radius 0.5: (3.4, 0) lies 0.4 away and is inside, while (3.4, 0.4) lies about 0.57 away and is
// outside, though a box around the coin would contain it.
TEST_F(PhysicsQueryTest, AZeroRayFindsWhatIsUnderAPoint) {
    Box2("Back", {0, 0, 5}, {4, 4});
    Box2("Front", {0, 0, -1}, {2, 2});
    auto circle = Make("Coin");
    circle->transform()->SetPosition({3, 0, 0});
    circle->AddComponent<CircleCollider2D>()->radius = 0.5f;
    struct Case {
        Vector2 point;
        const char* first;
    };
    const Case cases[] = {
        {{0, 0}, "Front"},  // both contain it: the smaller z is nearer the camera
        {{1.5f, 1.5f}, "Back"}, {{3.4f, 0}, "Coin"},
        {{3.4f, 0.4f}, "none"},  // inside the coin's bounds, outside its circle
        {{9, 9}, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameOf(Physics2D::Raycast(c.point, Vector2::zero())), c.first)
            << c.point.x << "," << c.point.y;
        Ref<Collider2D> over = Physics2D::OverlapPoint(c.point);
        EXPECT_EQ(over ? over->name() : std::string("none"), c.first);
    }
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 2u);
}

TEST_F(PhysicsQueryTest, TwoDimensionalShapesFollowRotationScaleAndOffset) {
    auto box = Box2("Diamond", {0, 0, 0}, {2, 2});
    box->transform()->SetEulerAngles({0, 0, 45});
    EXPECT_TRUE(box->OverlapPoint({0, 1.3f}));  // the corner now points up
    // Turned by 45 degrees the flat side faces this point. It lies about 1.27 from the centre
    // along the diagonal, and the side is at 1. Without the turn it would be inside.
    EXPECT_FALSE(box->OverlapPoint({0.9f, 0.9f}));
    box->transform()->SetEulerAngles({0, 0, 0});
    box->transform()->SetLocalScale({2, 1, 1});
    // The offset is in local units and is scaled too: x runs from 0 to 2 locally and from 0 to 4
    // in the world. An unscaled offset would give -1 to 3 and fail both checks.
    box->offset = {1, 0};
    EXPECT_TRUE(box->OverlapPoint({3.9f, 0}));
    EXPECT_FALSE(box->OverlapPoint({-0.1f, 0}));
}

// A 2D ray that starts inside a collider reports it at distance 0. The wall's near face is at 5 -
// 0.5 = 4.5, and its normal points back towards the start.
TEST_F(PhysicsQueryTest, TwoDimensionalRaysStartInsideAndStopAtTheirLength) {
    Box2("Wall", {5, 0, 0}, {1, 4});
    Box2("Start", {0, 0, 0});
    auto all = Physics2D::RaycastAll({0, 0}, {1, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->name(), "Start");
    EXPECT_FLOAT_EQ(all[0].distance, 0);
    EXPECT_EQ(all[1].collider->name(), "Wall");
    EXPECT_FLOAT_EQ(all[1].distance, 4.5f);
    EXPECT_EQ(all[1].normal, Vector2(-1, 0));
    // Starting at x 1 leaves "Start" behind. The wall is 3.5 away, and fraction is that distance
    // over the ray's length of 9. A length of 3 ends short of it.
    EXPECT_FLOAT_EQ(Physics2D::Raycast({1, 0}, {1, 0}, 9).fraction, 3.5f / 9);
    EXPECT_FALSE(Physics2D::Raycast({1, 0}, {1, 0}, 3));
}

TEST_F(PhysicsQueryTest, MasksAndTriggersDecideWhatAQuerySees) {
    auto ghost = Box2("Ghost", {0, 0, 0});
    ghost->isTrigger = true;
    auto hidden = Box2("Hidden", {0, 0, 1});
    hidden->gameObject()->SetLayer(2);  // "Ignore Raycast"
    EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, Vector2::zero())), "Ghost");
    // This setting applies to the 2D queries that follow, so the trigger stays out of the
    // remaining ones even when the mask takes in all layers.
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, Vector2::zero())), "none");
    EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, Vector2::zero(), 1, Physics2D::AllLayers)), "Hidden");
    // The name has to be set before GetMask can find it. An unknown name gives -1, as "Lava"
    // shows, and -1 is not a layer number to shift by.
    LayerMask::SetLayerName(8, "Enemy");
    hidden->gameObject()->SetLayer(8);
    EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, Vector2::zero(), 1, LayerMask::GetMask({"Enemy"}))),
              "Hidden");
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("Lava"), -1);
}

// The objects are made out of order, so the sorted result cannot come from the order of creation.
// The distances are to the near surfaces: 4 - 0.5, 7 - 1 and 10 - 0.5. Unlike in 2D, a box the ray
// starts in is passed over.
TEST_F(PhysicsQueryTest, ThreeDimensionalRaysReportEveryHitNearestFirst) {
    Box3("Far", {0, 0, 10});
    Box3("Near", {0, 0, 4});
    auto ball = Make("Ball");
    ball->transform()->SetPosition({0, 0, 7});
    ball->AddComponent<SphereCollider>()->radius = 1;
    Box3("Aside", {5, 0, 5});
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    std::vector<std::string> names;
    std::vector<float> distances;
    for (const auto& h : hits) names.push_back(h.collider->name()), distances.push_back(h.distance);
    EXPECT_THAT(names, ElementsAre("Near", "Ball", "Far"));
    EXPECT_THAT(distances, ElementsAre(3.5f, 6.0f, 9.5f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Near");
    EXPECT_EQ(hit.point, Vector3(0, 0, 3.5f));
    EXPECT_EQ(hit.normal, Vector3(0, 0, -1));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.0f));
    // From inside the near box: that box is not hit.
    ASSERT_TRUE(Physics::Raycast({0, 0, 4}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Ball");
}

TEST_F(PhysicsQueryTest, ThreeDimensionalShapesTurnAndScale) {
    auto box = Box3("Plank", {0, 0, 0}, {4, 0.2f, 0.2f});
    box->transform()->SetEulerAngles({0, 90, 0});  // now along z
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3, 1e-4);
    EXPECT_FALSE(Physics::Raycast({1.5f, 0, -5}, {0, 0, 1}));
    // Scale works along the box's own axes before the turn, so its local z now lies along world x.
    // The half thickness there grows from 0.1 to 0.2, still short of the ray at 0.3. The length
    // along world z stays at 2 either way, so the crossing ray at z 0.3 hits.
    box->transform()->SetLocalScale({1, 1, 2});
    EXPECT_FALSE(Physics::Raycast({0.3f, 0, -5}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({-5, 0, 0.3f}, {1, 0, 0}));
}

TEST_F(PhysicsQueryTest, QueriesSeeObjectsMovedSinceTheLastStep) {
    auto box = Box3("Door", {0, 0, 5});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->transform()->SetPosition({10, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // Disabled before it is put back in the ray's path, so the last miss can come from nothing but
    // the disabling.
    box->SetEnabled(false);
    box->transform()->SetPosition({0, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

// The zone reaches 1 unit out and the crate starts at 1.8 - 0.5 = 1.3. A radius of 0.5 lies wholly
// inside the zone and still counts as overlap; a radius of 1.5 reaches the crate as well. Triggers
// are included unless the call asks to ignore them.
TEST_F(PhysicsQueryTest, OverlapSphereAndTriggerInteraction) {
    auto zone = Box3("Zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    Box3("Crate", {1.8f, 0, 0});
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.5f).size(), 1u);
    EXPECT_EQ(
        Physics::OverlapSphere({0, 0, 0}, 0.5f, Physics::AllLayers, QueryTriggerInteraction::Ignore).size(),
        0u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.5f).size(), 2u);
    EXPECT_TRUE(Physics::CheckSphere({2.5f, 0, 0}, 0.3f));
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
}

}  // namespace
