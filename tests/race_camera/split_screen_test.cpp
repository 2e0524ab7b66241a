// The camera layout the race set-up chooses: one full-screen camera for one player; for two,
// side by side with the divider shown, or one above the other with player 2's position
// element moved to the lower half's corner.
#include <gtest/gtest.h>

#include <cmath>

#include "camera_world.hpp"

namespace tarmac::test {
namespace {

// Builds a whole race for each layout and compares the rectangles really drawn, the dividers, the
// camera targets and the second player's position element with a table. A second fixture runs the
// race on and checks that the cameras settle behind their own cars and stop when paused. Both rely
// on buildRace, whose first frame applies the layout.
struct LayoutCase {
    const char* name;
    CameraSceneSpec setup;
    bool dividersShown;
    std::vector<render::PixelRect> passes;  // on a 1280 x 720 screen, player 1 first
    bool p2PositionMoved;
};

class SplitScreen : public CameraWorld, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SplitScreen, EachCameraGetsItsPartOfTheScreenAndFollowsItsPlayer) {
    const LayoutCase c = GetParam();
    buildRace(c.setup);
    ASSERT_TRUE(manager->b_initDone);
    const bool two = c.setup.players == 2;

    // Comparing the list of passes covers the number of cameras drawn, their clipped rectangles
    // and their order at once.
    EXPECT_EQ(screenPasses(), c.passes);
    EXPECT_EQ(camP2->object().activeSelf(), two) << "player 2's camera is on only for two players";
    EXPECT_EQ(divider1->activeSelf(), c.dividersShown);
    EXPECT_EQ(divider2->activeSelf(), c.dividersShown);
    EXPECT_EQ(camP1->target.get(), slot(0)->camTarget.get());
    if (two) EXPECT_EQ(camP2->target.get(), slot(1)->camTarget.get());
    else EXPECT_FALSE(camP2->target) << "a CPU car in slot 1 gets no camera";

    const Vec3 hud = p2PositionPart2->transform().localPosition();
    if (c.p2PositionMoved) {
        EXPECT_EQ(p2PositionPart2->anchorMin, Vec2(1, 0));
        EXPECT_EQ(p2PositionPart2->anchorMax, Vec2(1, 0));
        EXPECT_EQ(p2PositionPart2->pivot, Vec2(0, 0));
        // The offset of {30, 40, 0} given by the scene has to be cleared too, or the element would
        // sit away from its new corner.
        EXPECT_EQ(hud, Vec3(0, 0, 0));
    } else {
        EXPECT_EQ(p2PositionPart2->anchorMin, Vec2(0.5f, 0.5f));
        EXPECT_EQ(hud, Vec3(30, 40, 0));
    }
}

using R = render::PixelRect;
// The braces hold the player count, the side-by-side switch and the dividers' starting state. One
// player hides dividers that started visible, side by side shows hidden ones, and the last two
// cases keep whichever state they started in.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SplitScreen,
    ::testing::Values(
        LayoutCase{"OnePlayerFullScreenNoDivider", {1, true, true}, false, {R{0, 0, 1280, 720}}, false},
        LayoutCase{"OnePlayerIgnoresTheLayoutSwitch", {1, false, true}, false, {R{0, 0, 1280, 720}}, false},
        LayoutCase{"SideBySideDividerShown", {2, true, false}, true, {R{0, 0, 640, 720}, R{640, 0, 640, 720}}, false},
        LayoutCase{"AboveAndBelowDividerUntouched", {2, false, true}, true,
                   {R{0, 360, 1280, 360}, R{0, 0, 1280, 360}}, true},
        LayoutCase{"AboveAndBelowDividerStaysHidden", {2, false, false}, false,
                   {R{0, 360, 1280, 360}, R{0, 0, 1280, 360}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

class SplitScreenFollow : public CameraWorld {
protected:
    // Where a settled camera stands behind a car: `distance` back along the car's heading,
    // `height` above its camTarget.
    static Vec3 behind(const CarController& car, const Cam_Follow& follow) {
        // Measured from the camTarget, which sits 1.2 above the car, so a settled camera is that
        // much higher than `height` above the car itself.
        const Transform& aim = car.camTarget->transform();
        const float r = glm::radians(aim.eulerAngles().y);
        Vec3 p = aim.position() - Vec3{std::sin(r), 0, std::cos(r)} * follow.distance;
        p.y = aim.position().y + follow.height;
        return p;
    }
    static void expectNear(Vec3 a, Vec3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-2f);
        EXPECT_NEAR(a.y, b.y, 1e-2f);
        EXPECT_NEAR(a.z, b.z, 1e-2f);
    }
};

TEST_F(SplitScreenFollow, BothCamerasSettleBehindTheirOwnCarsDuringTheCountdown) {
    buildRace({2, true, false});
    // The cars stand still meanwhile, so the damped cameras have a fixed place to approach, within
    // a hundredth of a unit.
    engine.runFrames(200);  // 4 s on the grid
    expectNear(camP1->transform().position(), behind(*slot(0), *camP1));
    expectNear(camP2->transform().position(), behind(*slot(1), *camP2));
}

TEST_F(SplitScreenFollow, OnePlayersCameraSettlesBehindPlayerOne) {
    buildRace({1, true, true});
    engine.runFrames(200);
    expectNear(camP1->transform().position(), behind(*slot(0), *camP1));
    // The inactive camera is checked through the hierarchy, which also covers an inactive parent.
    EXPECT_FALSE(camP2->object().activeInHierarchy());
}

TEST_F(SplitScreenFollow, ThePauseBroadcastFreezesBothCameras) {
    buildRace({2, false, true});
    engine.runFrames(5);
    // The manager and both cameras are paused by separate calls, since each camera keeps its own
    // pause flag. The positions are read only after that, so the fifty frames start from the
    // frozen pose.
    manager->Pause();
    camP1->Pause();  // what the pause broadcaster does for every "CarCamera"
    camP2->Pause();
    const Vec3 p1 = camP1->transform().position();
    const Vec3 p2 = camP2->transform().position();
    engine.runFrames(50);
    EXPECT_EQ(camP1->transform().position(), p1);
    EXPECT_EQ(camP2->transform().position(), p2);
    // Both cameras must be found by the tag, because a broadcast that goes by tag would otherwise
    // miss one.
    EXPECT_EQ(engine.scene().findAllWithTag("CarCamera").size(), 2u);
}

}  // namespace
}  // namespace tarmac::test
