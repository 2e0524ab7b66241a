// The frame counter's figures, its corner of the screen, and the switch that keeps it on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/render/frame_counter.hpp"
#include "platform/render/frame_counter_switch.hpp"
#include "platform/render/install.hpp"
#include "platform/render/renderer.hpp"
#include "support/world.hpp"

namespace tarmac::render {
namespace {

TEST(FrameCounter, ShowsTheAverageOfTheLastFinishedHalfSecond) {
    struct Case {
        const char* what;
        std::vector<double> frames;
        std::string text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases{
        {"no frame yet", {}, ""},
        {"the first frame shows before any half second ends", {0.05}, "20 FPS 50.0 ms"},
        {"a steady 60 Hz", std::vector<double>(30, 1.0 / 60), "60 FPS 16.7 ms"},
        // 0.25 s of 4 frames then 0.25 s of 1: the half second averages 5 frames.
        {"a slow frame in the half second", {0.0625, 0.0625, 0.0625, 0.0625, 0.25}, "10 FPS 100.0 ms"},
        // The next half second has begun with one 10 ms frame; the finished one still shows.
        {"a new half second begun", {0.25, 0.25, 0.01}, "4 FPS 250.0 ms"},
        {"frames of no length or not a number are left out", {-1.0, nan, 0.04}, "25 FPS 40.0 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameCounter counter;
        for (double f : c.frames) counter.addFrame(f);
        EXPECT_EQ(counter.text(), c.text);
    }
}

TEST(FrameCounter, DrawsAPanelInTheTopRightCornerWithItsTextInside) {
    FrameCounter counter;
    counter.addFrame(1.0 / 60);
    ui::DrawList list;
    counter.draw(list, {1280, 720});
    ASSERT_GT(list.quads.size(), 1u);
    const ui::UiRect panel = list.quads.front().rect;
    EXPECT_GT(panel.x0, 1000);  // right half, near the edge
    EXPECT_LT(panel.x1, 1280);
    EXPECT_GE(panel.y0, 0);
    EXPECT_LE(panel.y1, 20);  // above the corner buttons of the race view
    for (std::size_t i = 1; i < list.quads.size(); ++i) {
        const ui::UiRect& r = list.quads[i].rect;
        EXPECT_TRUE(r.x0 >= panel.x0 && r.x1 <= panel.x1 && r.y0 >= panel.y0 && r.y1 <= panel.y1) << "quad " << i;
    }
    // Before any frame there is nothing to show.
    ui::DrawList none;
    FrameCounter().draw(none, {1280, 720});
    EXPECT_TRUE(none.quads.empty());
}

class FrameCounterSwitchTest : public ::testing::Test, public test::World {
protected:
    FrameCounterSwitchTest() : World({.store = test::StoreIn::Memory, .physics = false, .audio = false}) {
        renderer = &installNullRenderer(engine);
    }
    Renderer* renderer = nullptr;
};

TEST_F(FrameCounterSwitchTest, StoresTheChoiceAndShowsOrHidesTheCounterAtOnce) {
    auto& toggle = scene().create("Settings").add<FrameCounterSwitch>();
    for (bool shown : {true, false, true}) {
        toggle.SetFrameCounterShown(shown);
        EXPECT_EQ(store().getInt(kShowFpsKey), shown ? 1 : 0);
        EXPECT_EQ(renderer->frameCounter().shown, shown);
        EXPECT_EQ(toggle.frameCounterShown(), shown);
    }
}

TEST_F(FrameCounterSwitchTest, AtStartTheStoredChoiceOrTheCommandLineShowsIt) {
    struct Case {
        int stored;  // -1: no key
        bool forced;
        bool shown;
    };
    for (const Case c : {Case{-1, false, false}, Case{0, false, false}, Case{1, false, true}, Case{0, true, true},
                         Case{-1, true, true}}) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.forced ? " forced" : ""));
        if (c.stored < 0) store().deleteKey(kShowFpsKey);
        else store().setInt(kShowFpsKey, c.stored);
        renderer->frameCounter().shown = !c.shown;
        applyStoredFrameCounter(engine, c.forced);
        EXPECT_EQ(renderer->frameCounter().shown, c.shown);
        // The command line shows it for the run only.
        EXPECT_EQ(store().hasKey(kShowFpsKey), c.stored >= 0);
    }
}

}  // namespace
}  // namespace tarmac::render
