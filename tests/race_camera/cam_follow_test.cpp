// The chase camera: where each 0.02 s physics step puts it behind its target, how it turns
// (the shorter way round) and climbs with damping, pausing, picking a target by itself, and
// the screen halves that the race set-up gives it.
#include "race/cam_follow.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/core.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/view_math.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::test {
namespace {

// Signed difference b - a of two headings, in (-180, 180].
float headingDifference(float a, float b) {
    // std::fmod keeps the sign of its first argument, so the result lies between -360 and 360 and
    // one fold in either direction is enough. From 10 to 350 the raw 340 becomes -20; a raw -180
    // becomes 180.
    float d = std::fmod(b - a, 360.0f);
    if (d <= -180.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// Heading 0 points along +z and 90 along +x, so sine gives x and cosine gives z.
Vec3 flatForward(float headingDegrees) {
    const float r = glm::radians(headingDegrees);
    return {std::sin(r), 0, std::cos(r)};
}

// One engine.frame() lasts 0.02 s, exactly one physics step, which lets the tests work out the
// expected pose step by step. The camera has no target until a test sets one.
class FollowCamera : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.fixedFrameDuration = 0.02, .seed = 7, .logToStderr = false}};
    // Stands for a car's camTarget.
    SceneObject& aim = engine.scene().create("CamTarget");
    SceneObject& cameraObject = engine.scene().create("Camera_P1");
    render::Camera& camera = cameraObject.add<render::Camera>();
    Cam_Follow& follow = cameraObject.add<Cam_Follow>();

    Transform& cam() { return cameraObject.transform(); }
    float heading() { return cam().eulerAngles().y; }

    // Target at `position` facing `heading`; the camera already in its place behind it.
    void settleBehind(Vec3 position, float targetHeading) {
        aim.transform().setPosition(position);
        aim.transform().setEulerAngles({0, targetHeading, 0});
        // The offset is taken along the ground only; the height is then set separately, just as
        // the tests expect it of the camera. Starting in the settled pose means that a later step
        // shows nothing but the change made by the test.
        Vec3 p = position - flatForward(targetHeading) * follow.distance;
        p.y = position.y + follow.height;
        cam().setPosition(p);
        // Looking at the target from straight behind also gives the camera the target's heading,
        // the value from which the next turn starts.
        cam().lookAt(position);
        follow.target = &aim;
    }
    void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
};

TEST_F(FollowCamera, DefaultsAndTag) {
    EXPECT_FLOAT_EQ(follow.distance, 10);
    EXPECT_FLOAT_EQ(follow.height, 5);
    EXPECT_FALSE(follow.b_Pause);
    EXPECT_FALSE(follow.b_Find_Target_Automatically);
    EXPECT_FALSE(follow.target);
}

TEST_F(FollowCamera, ConvergesBehindTheTargetAtDistanceAndHeightLookingAtIt) {
    aim.transform().setPosition({20, 2, -5});
    aim.transform().setEulerAngles({0, 135, 0});
    follow.target = &aim;  // the camera starts at the origin, facing +z
    // Each step closes only part of the remaining gap, so the camera needs many steps before the
    // tight tolerances below hold.
    engine.runFrames(250);  // 5 s

    Vec3 expected = Vec3{20, 2, -5} - flatForward(135) * 10.0f;
    expected.y = 2 + 5;
    expectNear(cam().position(), expected);
    EXPECT_NEAR(headingDifference(heading(), 135), 0, 0.01f);
    const Vec3 toTarget = glm::normalize(aim.transform().position() - cam().position());
    // Both vectors have length one, so a dot product of 1 means that they point the same way.
    EXPECT_NEAR(glm::dot(cam().forward(), toTarget), 1, 1e-5f) << "the camera looks at its target";
    EXPECT_NEAR(glm::length(Vec2(cam().position().x, cam().position().z) - Vec2(20, -5)), 10, 1e-3f)
        << "the distance is horizontal";
}

TEST_F(FollowCamera, OneStepTurnsAndClimbsByDampingTimesTheStep) {
    follow.rotationDamping = 3;  // 6 % of the way per 0.02 s step
    follow.heightDamping = 2;    // 4 %
    settleBehind({0, 1, 10}, 0);
    engine.frame();  // first frame, settles nothing new
    aim.transform().setEulerAngles({0, 90, 0});
    aim.transform().setPosition({0, 3, 10});
    engine.frame();

    // Damping 3 times 0.02 s is 0.06, so a quarter turn of the target moves the camera by 5.4
    // degrees.
    const float expectedHeading = 90 * 0.06f;
    EXPECT_NEAR(heading(), expectedHeading, 1e-3f);
    // The place on the ground follows from the damped heading but is not damped itself: the camera
    // is the full distance from the target's new position after a single step.
    Vec3 expected = Vec3{0, 3, 10} - flatForward(expectedHeading) * 10.0f;
    // The camera stood at 1 + 5 = 6 and now wants 3 + 5 = 8. With 4 % of the gap per step it
    // reaches 6.08.
    expected.y = 6 + (8 - 6) * 0.04f;
    expectNear(cam().position(), expected);
}

TEST_F(FollowCamera, AFrameOfTwoPhysicsStepsMovesTwice) {
    follow.rotationDamping = 3;
    settleBehind({0, 0, 0}, 0);
    engine.frame();
    aim.transform().setEulerAngles({0, 90, 0});
    engine.frame(0.04);  // two 0.02 s steps, each taking 6 % of what is left
    const float once = 90 * 0.06f;
    // The first step reaches 5.4 degrees and the second adds 6 % of the remaining 84.6, giving
    // about 10.48. One step of double length would give 10.8 instead.
    EXPECT_NEAR(heading(), once + (90 - once) * 0.06f, 1e-3f);
}

struct TurnCase {
    float from;      // camera heading
    float to;        // target heading
    float expected;  // after one step taking half the way
};

class FollowCameraTurn : public FollowCamera, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(FollowCameraTurn, TurnsTheShorterWayRound) {
    const TurnCase c = GetParam();
    follow.rotationDamping = 25;  // 0.5 of the way per step
    settleBehind({4, 0, 4}, c.from);
    engine.frame();
    aim.transform().setEulerAngles({0, c.to, 0});
    engine.frame();
    // Compared as a signed difference because a heading near zero may be read as just under 360.
    EXPECT_NEAR(headingDifference(heading(), c.expected), 0, 1e-3f) << "heading " << heading();
}

// From 350 to 10 the short way is +20, and half of it ends at 0. From 30 to 300 it is -90, and
// half of it ends at -15, which is 345. The last case crosses no boundary.
INSTANTIATE_TEST_SUITE_P(Wrap, FollowCameraTurn,
                         ::testing::Values(TurnCase{350, 10, 0}, TurnCase{10, 350, 0}, TurnCase{170, 190, 180},
                                           TurnCase{30, 300, 345}, TurnCase{0, 60, 30}),
                         [](const auto& info) {
                             // The casts to int keep the decimal point out of the name, since
                             // GoogleTest accepts only letters, digits and underscores there.
                             return "From" + std::to_string(static_cast<int>(info.param.from)) + "To" +
                                    std::to_string(static_cast<int>(info.param.to));
                         });

TEST_F(FollowCamera, WithoutRotationDampingItNeverTurnsButStillTrailsAtItsHeading) {
    follow.rotationDamping = 0;
    settleBehind({0, 0, 0}, 0);
    engine.frame();
    aim.transform().setEulerAngles({0, 90, 0});
    aim.transform().setPosition({5, 0, 3});
    engine.runFrames(100);
    EXPECT_NEAR(headingDifference(heading(), 0), 0, 1e-3f);
    // The heading is still 0, so the camera stays 10 behind along z, whichever way the target
    // faces.
    expectNear(cam().position(), {5, 5, 3 - 10});
}

// Damping 1000 times 0.02 s would be 20 times the gap, so the fraction has to be capped at the
// whole of it.
TEST_F(FollowCamera, LargeDampingSnapsToHeadingAndHeightInOneStepWithoutOvershoot) {
    follow.rotationDamping = 1000;
    follow.heightDamping = 1000;
    settleBehind({0, 0, 0}, 0);
    engine.frame();
    aim.transform().setEulerAngles({0, 90, 0});
    aim.transform().setPosition({0, 4, 0});
    engine.frame();
    EXPECT_NEAR(headingDifference(heading(), 90), 0, 1e-3f);
    // Facing +x the camera belongs at x = -10, and the height is 4 + 5 = 9.
    expectNear(cam().position(), {-10, 9, 0});
}

TEST_F(FollowCamera, WithoutHeightDampingTheHeightStays) {
    follow.heightDamping = 0;
    settleBehind({0, 0, 0}, 0);
    engine.frame();
    aim.transform().setPosition({0, 7, 2});
    engine.runFrames(50);
    // The height stays at its starting 5, although the raised target would ask for 12.
    EXPECT_NEAR(cam().position().y, 5, 1e-4f);
    EXPECT_NEAR(cam().position().z, 2 - 10, 1e-3f) << "it still follows along the ground";
}

TEST_F(FollowCamera, PausedItStaysWhereItIsWhileTheTargetMovesAndResumesAfterASecondPause) {
    settleBehind({0, 0, 0}, 0);
    engine.runFrames(5);
    const Vec3 position = cam().position();
    const Quat rotation = cam().rotation();
    // Pause() is a toggle: this call stops the camera and the next one starts it again.
    follow.Pause();
    ASSERT_TRUE(follow.b_Pause);
    aim.transform().setPosition({40, 3, 40});  // a respawn, say
    aim.transform().setEulerAngles({0, 200, 0});
    engine.runFrames(30);
    // Exact equality is meant here, as a paused camera must not even rewrite its pose with a
    // slightly rounded one.
    EXPECT_EQ(cam().position(), position);
    EXPECT_EQ(cam().rotation(), rotation);

    follow.Pause();
    ASSERT_FALSE(follow.b_Pause);
    engine.runFrames(300);
    expectNear(cam().position(), Vec3{40, 3, 40} - flatForward(200) * 10.0f + Vec3{0, 5, 0}, 1e-2f);
}

TEST_F(FollowCamera, WithoutATargetItStaysPut) {
    cam().setPosition({1, 2, 3});
    engine.runFrames(10);
    EXPECT_EQ(cam().position(), Vec3(1, 2, 3));

    // A target destroyed later leaves the camera where it was.
    settleBehind({0, 0, 0}, 0);
    engine.runFrames(2);
    const Vec3 before = cam().position();
    aim.destroy();
    engine.runFrames(10);
    // The camera's reference to its target turns empty when the object is destroyed, so it can be
    // tested instead of dangling. `aim` itself must not be used after this.
    EXPECT_FALSE(follow.target);
    EXPECT_EQ(cam().position(), before);
}

// Cars: tagged "Car", with a controller whose camTarget is a child.
class FollowCameraCars : public FollowCamera {
protected:
    CarController& car(const std::string& name, bool tagged = true) {
        auto& o = engine.scene().create(name);
        if (tagged) o.setTag("Car");
        auto& controller = o.add<CarController>();
        controller.b_InitInputWhenGameStart = false;
        // The child gets no offset, so it shares the car's position and heading.
        controller.camTarget = &o.addChild("CamTarget");
        return controller;
    }
};

TEST_F(FollowCameraCars, FindsTheLastCarsCamTargetByItselfOnTheFirstFrame) {
    car("Car_A");
    CarController& second = car("Car_B");
    // Both decoys come after the second car: one has a controller but no tag, the next a tag but
    // no controller. A search that dropped either condition would not end at "Car_B".
    car("NotACar", false);
    engine.scene().create("TaggedWithoutController").setTag("Car");
    follow.b_Find_Target_Automatically = true;
    engine.frame();
    EXPECT_EQ(follow.target.get(), second.camTarget.get());
}

TEST_F(FollowCameraCars, WithoutTheSwitchNoTargetIsTaken) {
    car("Car_A");
    engine.frame();
    EXPECT_FALSE(follow.target);
}

// `player` matters only to the horizontal layout; the other cases leave it empty.
struct ViewportCase {
    const char* name;
    bool horizontal;
    bool splitscreen;
    const char* player;
    render::PixelRect expected;  // on a 1280 x 720 screen
};

class FollowCameraViewport : public FollowCameraCars, public ::testing::WithParamInterface<ViewportCase> {};

TEST_P(FollowCameraViewport, InitFollowsTheCarAndTakesItsPartOfTheScreen) {
    const ViewportCase c = GetParam();
    CarController& followed = car("Car");
    // No split layout produces the right half for player 1, so finding it again afterwards proves
    // that the viewport was left alone.
    camera.setViewport(0.5f, 0, 0.5f, 1);  // what the scene gave it: the right half
    if (c.horizontal) follow.InitCameraHorizontal(followed, c.splitscreen, c.player);
    else follow.InitCamera(followed, c.splitscreen);

    EXPECT_EQ(follow.target.get(), followed.camTarget.get());
    const auto pixels = render::viewportPixels(camera.rect, 1280, 720);
    // The conversion may yield no rectangle, so this has to stop the test before the result is
    // dereferenced.
    ASSERT_TRUE(pixels);
    EXPECT_EQ(*pixels, c.expected) << pixels->x << "," << pixels->y << " " << pixels->width << "x" << pixels->height;
}

// Pixel rows count from the bottom, so the upper half starts at y = 360 and the lower one at 0. An
// unknown player name or a call without split screen keeps the scene's right half.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FollowCameraViewport,
    ::testing::Values(ViewportCase{"FullScreenKeepsItsViewport", false, false, "", {640, 0, 640, 720}},
                      ViewportCase{"SideBySideLeftHalf", false, true, "", {0, 0, 640, 720}},
                      ViewportCase{"AboveUpperHalf", true, true, "P1", {0, 360, 1280, 360}},
                      ViewportCase{"BelowLowerHalf", true, true, "P2", {0, 0, 1280, 360}},
                      ViewportCase{"UnknownPlayerKeepsItsViewport", true, true, "P3", {640, 0, 640, 720}},
                      ViewportCase{"HorizontalWithoutSplitKeepsItsViewport", true, false, "P2", {640, 0, 640, 720}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowCameraCars, FollowsTheCarsCamTargetOnceInitialised) {
    CarController& followed = car("Car");
    followed.object().transform().setPosition({30, 0, 30});
    followed.object().transform().setEulerAngles({0, 270, 0});
    follow.InitCamera(followed, false);
    engine.runFrames(300);
    // Heading 270 faces -x, so ten behind the car is x = 30 + 10 = 40, at height 0 + 5.
    expectNear(cam().position(), Vec3{40, 5, 30}, 1e-2f);
}

}  // namespace
}  // namespace tarmac::test
