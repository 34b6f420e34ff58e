// Camera conversions between world, viewport and screen, for the orthographic 2D camera and a
// perspective one, and which camera is the main one.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// The expected pixels below follow from the fixture's 540 x 960 screen, whose centre is (270,
// 480).
class CameraTest : public test::EngineFixture {
protected:
    // The default tag is the one Camera::main looks for, so a camera that must not become the main
    // one needs another tag.
    Ref<Camera> MakeCamera(Vector3 position, const char* tag = "MainCamera") {
        auto g = Make("Camera");
        g->SetTag(tag);
        g->transform()->SetPosition(position);
        return g->AddComponent<Camera>();
    }
};

// Compares each component within eps, because the conversions round in floating point. It serves
// screen and viewport points too, whose z is the distance in front of the camera.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, OrthographicScreenAndWorldMapBothWays) {
    auto cam = MakeCamera({1, 2, -10});
    cam->orthographicSize = 4.8f;  // 960 px high: 100 px per unit
    ASSERT_FLOAT_EQ(cam->aspect(), 540.0f / 960.0f);
    // With the camera at z = -10, a screen z of 10 gives world z 0 and 5 gives -5. In the last
    // case (370, 430) is 100 px right of and 50 px below the centre, so it lands at (1 + 1, 2 -
    // 0.5).
    struct Case {
        Vector3 screen, world;
    } cases[] = {
        {{270, 480, 10}, {1, 2, 0}},            // centre, 10 in front
        {{0, 0, 10}, {1 - 2.7f, 2 - 4.8f, 0}},  // bottom-left corner
        {{540, 960, 5}, {1 + 2.7f, 2 + 4.8f, -5}},
        {{370, 430, 10}, {2, 1.5f, 0}},
    };
    for (const auto& c : cases) {
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    }
    EXPECT_NEAR(cam->WorldUnitsPerPixel(), 0.01f, 1e-6f);
}

TEST_F(CameraTest, OrthographicRayRunsAlongTheViewFromTheNearPlane) {
    auto cam = MakeCamera({0, 0, -10});
    Ray ray = cam->ScreenPointToRay({270 + 100, 480, 0});
    // The default orthographicSize of 5 spans half the height, 480 px, so 100 px to the right is
    // about 1.04 units.
    ExpectNear(ray.origin, {100 * 5.0f / 480.0f, 0, -10 + cam->nearClipPlane});
    ExpectNear(ray.direction, {0, 0, 1});
}

TEST_F(CameraTest, RotatedCameraLooksWhereItsTransformPoints) {
    auto cam = MakeCamera({0, 0, 0});
    cam->transform()->SetEulerAngles({0, 90, 0});  // now looking along +x
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 3}), {3, 0, 0});
    ExpectNear(cam->WorldToViewportPoint({3, 0, 0}), {0.5f, 0.5f, 3});
}

TEST_F(CameraTest, PerspectiveWidensWithDistance) {
    auto cam = MakeCamera({0, 0, -10});
    cam->orthographic = false;
    cam->fieldOfView = 90;  // half-height = distance
    // The viewport's y of 1 is its top edge. The tangent of half the 90 degree angle is 1, so the
    // edge is 10 up at distance 10 and 2 up at distance 2.
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 1, 10}), {0, 10, 0});
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 1, 2}), {0, 2, -8});
    ExpectNear(cam->WorldToScreenPoint({0, 10, 0}), {270, 960, 10});
    Ray ray = cam->ScreenPointToRay({270, 960, 0});
    ExpectNear(ray.direction, Vector3(0, 1, 1).normalized());
}

TEST_F(CameraTest, ViewportRectAndScreenSizeShapeThePixels) {
    Screen::SetResolution(1000, 500);
    auto cam = MakeCamera({0, 0, -10});
    cam->rect = {0.5f, 0, 0.5f, 1};  // right half
    EXPECT_EQ(cam->pixelWidth(), 500);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    // Pixel 750 is the middle of the right half, which runs from 500 to 1000, so the conversion
    // has to take the rect's offset into account.
    ExpectNear(cam->ScreenToWorldPoint({750, 250, 10}), {0, 0, 0});
    // A set aspect replaces the one worked out from the 500 x 500 pixels.
    cam->SetAspect(2);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    auto other = MakeCamera({0, 0, 0}, "Untagged");
    EXPECT_FALSE(Camera::main());
    auto first = MakeCamera({0, 0, 0});
    auto second = MakeCamera({0, 0, 0});
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    Object::Destroy(second->gameObject());
    Step();
    EXPECT_FALSE(Camera::main());
    // The untagged camera is the one counted: the first is disabled and the second is gone after
    // the Step.
    EXPECT_EQ(Camera::allCamerasCount(), 1);
}

TEST_F(CameraTest, ScreenOrientationFollowsItsShapeUntilSet) {
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    Screen::SetResolution(1920, 1080);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::deviceOrientation(), DeviceOrientation::LandscapeLeft);
    // A set value is returned as it is, even Unknown, instead of being worked out from the 1920 x
    // 1080 shape.
    Screen::SetOrientation(ScreenOrientation::Unknown);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Unknown);
    Screen::SetDeviceOrientation(DeviceOrientation::FaceUp);
    EXPECT_EQ(Screen::deviceOrientation(), DeviceOrientation::FaceUp);
    // The restart brings back the default resolution and drops the orientation set above, so the
    // shape decides again.
    Restart();
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
}

}  // namespace
