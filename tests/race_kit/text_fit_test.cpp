// Every text of the race pages a player reads after a race and in a pause fits its box at
// each supported resolution: no glyph's ink runs out of the text's rectangle, and none runs
// into the next glyph's unless the font kerns that pair together ("RESULTS" once drew its S
// into its T).
#include <string>
#include <vector>

#include "platform/render/display.hpp"
#include "platform/ui/font.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"
#include "race_kit/race_kit_world.hpp"

namespace tarmac::race_kit_test {
namespace {

// Brings a race scene to the page under test, switches the display to the parameter's size and
// walks the page's object tree, gathering one line for each glyph that leaves its box or overlaps
// its neighbour. The walk hands a shown, laid-out text to a check that asks the interface for the
// glyph layout, turns atlas pixels into the text's local units and compares ink boxes. The page
// must be open and the new size laid out before the walk, since rectangles and scale are read as
// they stand. An empty problem list is the pass.
struct Resolution {
    int width, height;
};
// GoogleTest finds this by argument-dependent lookup, so a failing parameter prints as 1280x720
// instead of as raw bytes.
void PrintTo(const Resolution& r, std::ostream* os) { *os << r.width << "x" << r.height; }

struct Ink {
    char32_t cp;
    float x0, y0, x1, y1;  // local units of the text's rectangle, y up
};

class TextFit : public ::testing::TestWithParam<Resolution> {
protected:
    RaceKitWorld world;

    // The ink boxes of a text as the interface lays it out this frame.
    std::vector<Ink> inkOf(ui::Text& text, const ui::RectTransform& rt, float& unitsToPixels) {
        ui::FontLibrary& fonts = world.engine.service<ui::UiSystem>()->fonts();
        const ui::UiRect local = rt.rect(), screen = rt.screenRect();
        // Pixels per local unit: a rectangle 200 units wide that covers 300 pixels gives 1.5. The
        // width alone sets it, and heights are divided by the same factor.
        unitsToPixels = (screen.x1 - screen.x0) / (local.x1 - local.x0);
        const ui::TextLayout& layout = text.layout(fonts, local, unitsToPixels);
        std::vector<Ink> ink;
        for (const ui::PlacedGlyph& g : layout.glyphs) {
            ui::FontAtlas* atlas = fonts.atlas(g.style, layout.pixelSize);
            const ui::AtlasGlyph* a = atlas ? atlas->glyph(g.cp) : nullptr;
            // Skipped glyphs leave no entry, so an index into the result counts inked glyphs and
            // not characters, and neighbours in it may have had a blank between them.
            if (!a || a->width == 0) continue;
            // Atlas offsets are pixels, hence the divisions. With y up, subtracting `top` lets it
            // count downwards: at scale 2, a top of -30 puts the ink's upper edge 15 units above
            // the pen.
            const float x0 = g.pen.x + a->left / unitsToPixels, top = g.pen.y - a->top / unitsToPixels;
            ink.push_back({g.cp, x0, top - a->height / unitsToPixels, x0 + a->width / unitsToPixels, top});
        }
        return ink;
    }

    // Problems of every shown text below `root`, one line each.
    void check(const SceneObject& root, std::vector<std::string>& problems) {
        // Ends the walk for the whole subtree, as nothing below an inactive object is active in
        // the hierarchy.
        if (!root.activeInHierarchy()) return;
        auto* text = root.get<ui::Text>();
        auto* rt = root.get<ui::RectTransform>();
        if (text && rt && rt->laidOut() && !text->text.empty()) checkText(root.name(), *text, *rt, problems);
        for (const auto& child : root.children()) check(*child, problems);
    }

    void checkText(const std::string& name, ui::Text& text, const ui::RectTransform& rt, std::vector<std::string>& problems) {
        float scale = 1;
        const std::vector<Ink> ink = inkOf(text, rt, scale);
        const ui::UiRect box = rt.rect();
        // In local units, so the tolerance stays one screen pixel at each resolution: 0.5 at scale
        // 2.
        const float slack = 1.0f / scale;  // a pixel of antialiasing
        const ui::FontFace* face = world.engine.service<ui::UiSystem>()->fonts().face(text.fontStyle);
        const std::string what = name + " \"" + text.text + "\"";
        for (std::size_t i = 0; i < ink.size(); ++i) {
            const Ink& g = ink[i];
            if (g.x0 < box.x0 - slack || g.x1 > box.x1 + slack || g.y0 < box.y0 - slack || g.y1 > box.y1 + slack)
                problems.push_back(what + ": glyph " + std::to_string(i) + " runs out of its box");
            // The first glyph has no neighbour, and without a face there is no kerning to ask for,
            // so just the box test applies.
            if (i == 0 || !face) continue;
            const Ink& before = ink[i - 1];
            // Two glyphs share a line when their ink overlaps in height and the later one starts
            // further right. A wrapped line's first glyph starts back at the left and fails the
            // last part.
            const bool sameLine = g.y1 > before.y0 && before.y1 > g.y0 && g.x0 > before.x0;
            // Just the sign matters: a pair the font pulls together may overlap by any amount.
            const bool kernedTogether = face->kerning(before.cp, g.cp, 40) < 0;
            if (sameLine && !kernedTogether && g.x0 < before.x1 - slack)
                problems.push_back(what + ": glyph " + std::to_string(i) + " runs into the one before it");
        }
    }

    void atResolution() {
        auto* display = world.engine.service<render::Display>();
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(display->setResolution(GetParam().width, GetParam().height, false));
        // The interface needs frames at the new size before its rectangles are read; the width
        // assertion below confirms that it took the size over.
        world.frames(2);
        const Vec2 screen = world.engine.service<ui::UiSystem>()->screenSize(world.engine);
        ASSERT_EQ(screen.x, static_cast<float>(GetParam().width));
    }
};

TEST_P(TextFit, TheResultBoardsTextsFitTheirBoxes) {
    ASSERT_TRUE(world.load("Speedway", {.cars = {0, 1, 2, 3}}));
    world.frames(3);
    LapCounter& lap = *world.lapCounter();
    // Fills in the result by hand instead of driving a race: times 75.5 to 78.5 and positions 1 to
    // 4.
    for (int slot = 0; slot < 4; ++slot) {
        lap.raceFinished[static_cast<std::size_t>(slot)] = true;
        lap.carTime[static_cast<std::size_t>(slot)] = 75.5f + static_cast<float>(slot);
        lap.carPosition[static_cast<std::size_t>(slot)] = slot + 1;
    }
    world.manager()->RaceIsFinished();
    world.seconds(2.5);
    ASSERT_EQ(world.currentPage(), 6);
    atResolution();
    std::vector<std::string> problems;
    check(*world.at("RaceKit/Canvas_MainMenu/Page6"), problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
    // The walk passes over hidden texts in silence, so an empty list could also mean that the
    // title was never measured.
    const auto* title = world.component<ui::Text>("RaceKit/Canvas_MainMenu/Page6/Result_Board/Txt_Title");
    ASSERT_TRUE(title && title->object().activeInHierarchy()) << "the title is checked";
}

TEST_P(TextFit, ThePausePagesTextsFitTheirBoxes) {
    ASSERT_TRUE(world.load("Speedway", {.players = 2}));
    world.frames(3);
    world.scripted().tap(KeyCode::P);
    world.frames(3);
    ASSERT_EQ(world.currentPage(), 0);
    atResolution();
    std::vector<std::string> problems;
    check(*world.at("RaceKit/Canvas_MainMenu/Page0"), problems);
    EXPECT_EQ(problems, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(RaceKit, TextFit,
                         ::testing::Values(Resolution{1280, 720}, Resolution{800, 600}, Resolution{1920, 1080}),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores, so the size is
                             // joined by a plain x.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace tarmac::race_kit_test
