/*
 * Pins down the conventions of the view and projection matrices: the camera looks along +z, x
 * grows to the right and y grows upwards on screen. Projected combines both matrices and maps
 * world points to viewport pixels, and the tests compare those pixels with hand-worked positions.
 * The last tests look at clip-space depth and at the frustum planes taken from the same kind of
 * combined matrix.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/math.hpp"
#include "platform/render/view_math.hpp"

namespace tarmac::render {
namespace {

// The aspect of 2.0 matches the 800 by 400 viewport and has to change with it. The view matrix
// stands on the right because it applies to the point first.
struct Projected {
    PixelRect viewport{0, 0, 800, 400};
    Mat4 viewProjection;
    Projected(Vec3 position, Quat rotation, float fov = 60) {
        viewProjection = projectionMatrix(fov, 2.0f, 0.3f, 1000) * viewMatrix(position, rotation);
    }
    // Empty when the point lies behind the camera, so callers test the result before reading it.
    std::optional<Vec3> at(Vec3 world) const { return worldToViewportPixels(viewProjection, viewport, world); }
};

TEST(RenderViewConventions, APointAheadLandsInTheMiddleOfTheViewport) {
    // The quaternion lists w first, so {1, 0, 0, 0} means no rotation.
    const Projected cam({1, 2, 3}, Quat{1, 0, 0, 0});
    const auto p = cam.at({1, 2, 13});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 400, 1e-3);
    EXPECT_NEAR(p->y, 200, 1e-3);
    EXPECT_NEAR(p->z, 10, 1e-3);  // distance along the view
}

TEST(RenderViewConventions, RightIsRightAndUpIsUpOnScreen) {
    const Projected cam({0, 0, 0}, Quat{1, 0, 0, 0});
    const auto right = cam.at({1, 0, 10});
    const auto up = cam.at({0, 1, 10});
    ASSERT_TRUE(right && up);
    EXPECT_GT(right->x, 400);
    EXPECT_NEAR(right->y, 200, 1e-3);
    // Greater than the middle of 200 means higher up, because pixel y counts from the bottom.
    EXPECT_GT(up->y, 200);
    EXPECT_NEAR(up->x, 400, 1e-3);
}

TEST(RenderViewConventions, PointsBehindTheCameraAreNotProjected) {
    const Projected cam({0, 0, 0}, Quat{1, 0, 0, 0});
    EXPECT_FALSE(cam.at({0, 0, -5}));
}

TEST(RenderViewConventions, TheCameraLooksAlongItsTurnedForward) {
    // Turned about y, the camera sees along its own forward, its own right on the right.
    const Quat yaw = quatFromEuler({0, 90, 0});
    const Projected cam({0, 0, 0}, yaw);
    const Vec3 forward = yaw * kForward;
    const auto ahead = cam.at(forward * 10.0f);
    ASSERT_TRUE(ahead);
    EXPECT_NEAR(ahead->x, 400, 1e-2);
    EXPECT_NEAR(ahead->y, 200, 1e-2);
    const auto toRight = cam.at(forward * 10.0f + (yaw * kRight) * 2.0f);
    ASSERT_TRUE(toRight);
    EXPECT_GT(toRight->x, 400);
    // Behind is judged along the turned direction, not along world z.
    EXPECT_FALSE(cam.at(-forward * 10.0f));
}

TEST(RenderViewConventions, TheVerticalFieldOfViewSpansTheViewportHeight) {
    const Projected cam({0, 0, 0}, Quat{1, 0, 0, 0}, 90);
    // At 90 degrees, a point as high as it is far lies on the top edge.
    const auto top = cam.at({0, 10, 10});
    ASSERT_TRUE(top);
    // Half of 90 degrees is 45, where height equals distance, so the point reaches y = 400, the
    // top edge.
    EXPECT_NEAR(top->y, 400, 1e-2);
}

TEST(RenderViewConventions, DepthGrowsWithDistanceInsideTheClipRange) {
    const Mat4 vp = projectionMatrix(60, 1, 1, 100) * viewMatrix({0, 0, 0}, Quat{1, 0, 0, 0});
    // Dividing by w gives depth from -1 at the near plane to 1 at the far plane. It is not linear:
    // with planes at 1 and 100, a distance of 10 already gives about 0.82 and 50 about 0.98.
    auto ndcZ = [&](float z) {
        const Vec4 c = vp * Vec4(0, 0, z, 1);
        return c.z / c.w;
    };
    EXPECT_NEAR(ndcZ(1), -1, 1e-4);
    EXPECT_NEAR(ndcZ(100), 1, 1e-4);
    EXPECT_LT(ndcZ(10), ndcZ(50));
}

TEST(RenderFrustum, KeepsWhatTheCameraCanSeeAndDropsTheRest) {
    const Mat4 vp = projectionMatrix(60, 1, 0.5f, 100) * viewMatrix({0, 0, 0}, Quat{1, 0, 0, 0});
    const Frustum f = Frustum::fromViewProjection(vp);
    EXPECT_TRUE(f.intersectsSphere({0, 0, 50}, 1));
    EXPECT_FALSE(f.intersectsSphere({0, 0, -5}, 1));    // behind
    // The sphere reaches forward to z = 0.7, past the near plane at 0.5.
    EXPECT_TRUE(f.intersectsSphere({0, 0, -0.3f}, 1));  // behind, but reaching past the near plane
    EXPECT_FALSE(f.intersectsSphere({0, 0, 150}, 1));   // beyond far
    EXPECT_FALSE(f.intersectsSphere({100, 0, 10}, 1));  // far to the side
    // The centre lies about 81.6 outside the side plane (100 cos 30 - 10 sin 30), so radius 95
    // reaches in while radius 1 does not.
    EXPECT_TRUE(f.intersectsSphere({100, 0, 10}, 95));  // a big one reaching in
}

}  // namespace
}  // namespace tarmac::render
