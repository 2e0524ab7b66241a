// The camera set-up at the end of the race set-up: one full screen, or a split screen.
#include "race_world.hpp"

namespace tarmac::test {
namespace {

// Runs the race set-up for one or two players and reads back the cameras, dividers and second
// player's position element. Each test calls setUpRace once, which stores the player count before
// it builds the track and runs the first frame, where the layout is applied. Viewports are
// fractions of the screen with y counted upwards.
class SplitScreen : public RaceWorld {
protected:
    void setUpRace(int players, bool vertical = true) {
        carData({{"Red"}, {"Blue"}});
        storeChoices(keys::mode::Arcade, players);
        TrackSetup setup;
        setup.cameras = true;
        setup.splitScreenVertical = vertical;
        buildTrack(setup);
        engine.frame();
    }
    static render::ViewportRect viewport(const Cam_Follow* cam) { return cam->get<render::Camera>()->rect; }
    static void expectViewport(const render::ViewportRect& r, float x, float y, float w, float h) {
        EXPECT_FLOAT_EQ(r.x, x);
        EXPECT_FLOAT_EQ(r.y, y);
        EXPECT_FLOAT_EQ(r.width, w);
        EXPECT_FLOAT_EQ(r.height, h);
    }
};

TEST_F(SplitScreen, OnePlayerGetsOneFullScreenCameraAndNoDivider) {
    setUpRace(1);
    EXPECT_EQ(camP1->target.get(), slot(0)->camTarget.get());
    expectViewport(viewport(camP1), 0, 0, 1, 1);
    EXPECT_FALSE(camP2->object().activeSelf()) << "player 2's camera stays off";
    EXPECT_FALSE(divider1->activeSelf());
    EXPECT_FALSE(divider2->activeSelf());
}

TEST_F(SplitScreen, TwoPlayersSideBySide) {
    setUpRace(2);
    EXPECT_EQ(camP1->target.get(), slot(0)->camTarget.get());
    EXPECT_EQ(camP2->target.get(), slot(1)->camTarget.get());
    EXPECT_TRUE(camP2->object().activeSelf());
    expectViewport(viewport(camP1), 0, 0, 0.5f, 1);
    // Player 2 keeps the viewport its scene gives it.
    expectViewport(viewport(camP2), 0, 0, 1, 1);
    EXPECT_TRUE(divider1->activeSelf());
    EXPECT_TRUE(divider2->activeSelf());
}

TEST_F(SplitScreen, TwoPlayersOneAboveTheOther) {
    setUpRace(2, false);
    expectViewport(viewport(camP1), 0, 0.5f, 1, 1);
    // The rectangle keeps its full height and is shifted down by half, so only its part from 0 to
    // 0.5 is on screen. Player 1's is shifted up in the same way.
    expectViewport(viewport(camP2), 0, -0.5f, 1, 1);
    EXPECT_TRUE(divider1->activeSelf()) << "the divider is left as the scene has it";
    const auto* rect = p2HudPart2->get<ui::RectTransform>();
    // Both anchors sit at the lower right corner of the parent, and the pivot is the element's own
    // lower left corner.
    EXPECT_EQ(rect->anchorMin, (Vec2{1, 0}));
    EXPECT_EQ(rect->anchorMax, (Vec2{1, 0}));
    EXPECT_EQ(rect->pivot, (Vec2{0, 0}));
}

}  // namespace
}  // namespace tarmac::test
