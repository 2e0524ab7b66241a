// Two players on one screen, side by side and one above the other: each player's block of the
// race view (position, lap and speed, and the mark that says whose it is) sits in the part of
// the screen that player's camera shows, in the same place of it as the other player's block,
// and clear of the race clock; side by side each half has its own clock and countdown.
#include <algorithm>

#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"
#include "race_kit/race_kit_world.hpp"

namespace tarmac::race_kit_test {
namespace {

struct Layout {
    const char* name;
    bool sideBySide;  // the session manager's splitScreenVertical
};
void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }

// The texts of one player's block, below the race view.
struct Block {
    std::string position, lap, speed, mark;
};
const Block kP1Block{"HUD_P1/Column/Player1PositionPart2/Player1Position", "HUD_P1/Column/Panel_P1_Lap/Player1LapCounter",
                     "HUD_P1/Column/Panel_P1_Speed/Txt_P1_Speed", "HUD_P1/Column/Panel_P1_Mark"};
const Block kP2Block{"HUD_P2/Player2PositionPart2/Panel_P2_Position/Player2Position",
                     "HUD_P2/Player2PositionPart2/Panel_P2_Lap/Player2LapCounter",
                     "HUD_P2/Player2PositionPart2/Panel_P2_Speed/Txt_P2_Speed", "HUD_P2/Player2PositionPart2/Panel_P2_Mark"};

bool inside(const ui::UiRect& r, const ui::UiRect& area) {
    return r.x0 >= area.x0 && r.x1 <= area.x1 && r.y0 >= area.y0 && r.y1 <= area.y1;
}
bool overlap(const ui::UiRect& a, const ui::UiRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
std::string describe(const ui::UiRect& r) {
    return "(" + std::to_string(r.x0) + ", " + std::to_string(r.y0) + ") - (" + std::to_string(r.x1) + ", " +
           std::to_string(r.y1) + ")";
}

class SplitScreenHud : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.load("Speedway", {.mode = keys::mode::Arcade, .players = 2, .cars = {0, 1, 2, 3}}));
        ASSERT_NE(world.manager(), nullptr);
        world.manager()->splitScreenVertical = GetParam().sideBySide;  // before the race is set up
        world.frames(3);
        ASSERT_TRUE(world.manager()->b_initDone);
        screen = world.engine.service<ui::UiSystem>()->screenSize(world.engine);
    }

    // The part of the screen a camera shows, in pixels from the top left.
    ui::UiRect view(std::string_view camera) const {
        const render::ViewportRect r = world.camera(camera)->rect;
        const float x0 = std::clamp(r.x, 0.0f, 1.0f), x1 = std::clamp(r.x + r.width, 0.0f, 1.0f);
        const float y0 = std::clamp(r.y, 0.0f, 1.0f), y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
        return {x0 * screen.x, (1 - y1) * screen.y, x1 * screen.x, (1 - y0) * screen.y};
    }
    ui::UiRect onScreen(const std::string& below) const {
        const auto* rt = world.component<ui::RectTransform>(std::string(kPage5) + "/" + below);
        EXPECT_TRUE(rt && rt->laidOut()) << below;
        return rt ? rt->screenRect() : ui::UiRect{};
    }

    RaceKitWorld world;
    Vec2 screen{0, 0};
};

TEST_P(SplitScreenHud, EachPlayersBlockSitsInItsOwnViewWhereTheOtherHasHis) {
    const ui::UiRect view1 = view("Cam_P1"), view2 = view("Cam_P2");
    ASSERT_FALSE(overlap(view1, view2)) << describe(view1) << " and " << describe(view2);
    // The clocks and countdowns on show, each in the view it belongs to.
    struct Shared {
        std::string path;
        const ui::UiRect* view;
    };
    const std::vector<Shared> shared =
        GetParam().sideBySide
            ? std::vector<Shared>{{"Grp_Halves/Panel_Timer_P1", &view1}, {"Grp_Halves/Panel_Timer_P2", &view2},
                                  {"Grp_Halves/Txt_Countdown_P1", &view1}, {"Grp_Halves/Txt_Countdown_P2", &view2}}
            : std::vector<Shared>{{"Panel_Timer", &view1}, {"Txt_Countdown", &view1}};
    for (const char* hidden : {"Panel_Timer", "Txt_Countdown", "Grp_Halves"}) {
        const bool used = std::any_of(shared.begin(), shared.end(), [&](const Shared& s) { return s.path.rfind(hidden, 0) == 0; });
        EXPECT_EQ(world.shown(std::string(kPage5) + "/" + hidden), used) << hidden;
    }
    std::vector<ui::UiRect> clocks;
    for (const Shared& s : shared) {
        SCOPED_TRACE(s.path);
        const ui::UiRect r = onScreen(s.path);
        EXPECT_TRUE(inside(r, *s.view)) << describe(r) << " outside its view " << describe(*s.view);
        if (s.path.find("Timer") != std::string::npos) clocks.push_back(r);
    }

    for (auto text : {&Block::position, &Block::lap, &Block::speed, &Block::mark}) {
        const std::string& below1 = kP1Block.*text;
        const std::string& below2 = kP2Block.*text;
        SCOPED_TRACE(below2);
        ASSERT_TRUE(world.shown(std::string(kPage5) + "/" + below1));
        ASSERT_TRUE(world.shown(std::string(kPage5) + "/" + below2));
        const ui::UiRect p1 = onScreen(below1), p2 = onScreen(below2);
        EXPECT_TRUE(inside(p1, view1)) << describe(p1) << " outside player 1's view " << describe(view1);
        EXPECT_TRUE(inside(p2, view2)) << describe(p2) << " outside player 2's view " << describe(view2);
        for (const ui::UiRect& clock : clocks) {
            EXPECT_FALSE(overlap(p1, clock)) << describe(p1) << " under a clock";
            EXPECT_FALSE(overlap(p2, clock)) << describe(p2) << " under a clock";
        }
        // As far down its view as player 1's; one above the other, also as far in.
        EXPECT_FLOAT_EQ(p2.y0 - view2.y0, p1.y0 - view1.y0);
        if (!GetParam().sideBySide) {
            EXPECT_FLOAT_EQ(p2.x0 - view2.x0, p1.x0 - view1.x0);
        }
        EXPECT_FLOAT_EQ(ui::width(p2), ui::width(p1));
        EXPECT_FLOAT_EQ(ui::height(p2), ui::height(p1));
    }
    EXPECT_EQ(world.hudText(kP1Block.mark + "/Txt_Mark"), "P1");
    EXPECT_EQ(world.hudText(kP2Block.mark + "/Txt_Mark"), "P2");

    // The halves' copies show what the race writes.
    world.countdownUntilStart();
    world.seconds(1.5);
    const std::string clock = world.hudText("Panel_Timer/Txt_Timer");
    EXPECT_NE(clock, "00:000");
    for (const Shared& s : shared) {
        if (s.path.find("Panel_Timer_") != std::string::npos) {
            EXPECT_EQ(world.hudText(s.path + "/Txt_Timer"), clock);
        }
    }
}

TEST(SplitScreenHudOnePlayer, NoMarksAndTheOneClockAndCountdown) {
    RaceKitWorld world;
    ASSERT_TRUE(world.load("Speedway"));
    world.frames(3);
    EXPECT_FALSE(world.shown(std::string(kPage5) + "/" + kP1Block.mark));
    EXPECT_TRUE(world.shown(std::string(kPage5) + "/Panel_Timer"));
    EXPECT_TRUE(world.shown(std::string(kPage5) + "/Txt_Countdown"));
    EXPECT_FALSE(world.shown(std::string(kPage5) + "/Grp_Halves"));
}

INSTANTIATE_TEST_SUITE_P(RaceKit, SplitScreenHud,
                         ::testing::Values(Layout{"SideBySide", true}, Layout{"OneAboveTheOther", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarmac::race_kit_test
