// Texts as glyph quads: tag colours on the quads, the nine-way alignment, line breaks at
// newlines and between words, truncation, best fit and the glyph atlas.
#include <algorithm>

#include "platform/ui/font.hpp"
#include "platform/ui/text_layout.hpp"
#include "ui_fixture.hpp"

namespace tarmac::testing {
namespace {

using ui::Text;
using ui::TextAnchor;

// Checks how text becomes glyph quads and how the fonts' atlases are filled. Most tests put Text
// elements on the fixture's canvas, run a frame and read the draw list, where quads follow the
// order of the visible characters, so an index identifies a glyph. Expected distances come from
// the font face's own metrics and not from fixed pixel numbers. Best fit is tested by calling the
// layout function directly, and the missing font directory needs an engine of its own.
struct Box {
    // Starts inside out, so the first rectangle added replaces all four limits. A box that never
    // received one keeps x0 greater than x1.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(const ui::UiRect& r) {
        x0 = std::min(x0, r.x0), y0 = std::min(y0, r.y0), x1 = std::max(x1, r.x1), y1 = std::max(y1, r.y1);
    }
};

// The canvas is made in the constructor, after the base fixture has built the world. It keeps one
// pixel per unit unless a test changes its scale, which lets font metrics be compared with screen
// distances.
class TextTest : public UiFixture {
protected:
    TextTest() { canvas = &makeCanvas(); }

    // A text in a 400 x 200 box whose top left corner is at (100, 100) on the screen.
    Text& makeText(const std::string& content, int size = 20) {
        SceneObject& o = makeElement(*canvas, "Text", {100, 100}, {400, 200});
        auto& t = o.add<Text>();
        t.text = content;
        t.fontSize = size;
        t.color = {1, 1, 1, 1};
        return t;
    }
    // Comparing i - first with count, and not i with first + count, keeps the default npos from
    // overflowing when first is above zero.
    Box bounds(std::size_t first = 0, std::size_t count = std::string::npos) const {
        Box b;
        for (std::size_t i = first; i < drawList().quads.size() && i - first < count; ++i)
            b.add(drawList().quads[i].rect);
        return b;
    }
    // Gives the line height of the normal face only, so it suits texts that leave the font style
    // alone.
    float lineHeight(int size) {
        return uiSystem().fonts().face(ui::FontStyle::Normal)->lineHeight(static_cast<float>(size));
    }

    SceneObject* canvas = nullptr;
};

// Kerning has to shift the pen as well as the glyph: in "LTS" both T and S move left, so the
// distance from T to S equals the one in "TS". If only T moved, the gap after it would grow.
TEST_F(TextTest, KerningMovesTheRightGlyphOfItsPairAndNotTheOneAfter) {
    // L-T and A-V are kerned pairs in DejaVu Sans Bold; T-S and V-E are not.
    struct Case {
        const char* kerned;  // a kerned pair, then a third glyph
        const char* plain;   // the last two alone
    };
    for (const Case& c : {Case{"LTS", "TS"}, Case{"AVE", "VE"}}) {
        SCOPED_TRACE(c.kerned);
        float gap[2] = {0, 0};
        int i = 0;
        for (const char* word : {c.kerned, c.plain}) {
            Text& t = makeText(word, 40);
            t.fontStyle = ui::FontStyle::Bold;
            engine.frame();
            const auto& q = drawList().quads;
            ASSERT_EQ(q.size(), std::string(word).size());
            // Measures the left edges of the last two glyphs, which are the same pair in both
            // words.
            gap[i++] = q[q.size() - 1].rect.x0 - q[q.size() - 2].rect.x0;
            // The old word has to be gone before the next one is measured, because the test counts
            // and indexes the whole draw list.
            t.object().destroy();
            engine.frame();
        }
        EXPECT_FLOAT_EQ(gap[0], gap[1]) << "the third glyph keeps its distance from the second";
    }
    // Guards the comparison above: without real kerning in the first pairs, equal gaps would prove
    // nothing.
    const ui::FontFace& bold = *uiSystem().fonts().face(ui::FontStyle::Bold);
    EXPECT_LT(bold.kerning(U'L', U'T', 40), -1.0f) << "the cases' first pairs are kerned";
    EXPECT_LT(bold.kerning(U'A', U'V', 40), -1.0f);
    EXPECT_EQ(bold.kerning(U'T', U'S', 40), 0.0f);
}

// Tags yield no quads, so six remain and C and D are numbers 2 and 3. The last hex pair is the
// alpha, 0x80 = 128 out of 255. The atlas image has one channel, so the colour must come from the
// quad.
TEST_F(TextTest, GlyphQuadsOfATaggedSpanCarryTheTagColour) {
    makeText("AB<color=#FF000080>CD</color>EF");
    engine.frame();
    ASSERT_EQ(drawList().quads.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const bool tagged = i == 2 || i == 3;
        EXPECT_EQ(drawList().quads[i].color, tagged ? Color(1, 0, 0, 128.0f / 255.0f) : Color(1, 1, 1, 1));
        ASSERT_TRUE(drawList().quads[i].texture.image);
        EXPECT_EQ(drawList().quads[i].texture.image->channels, 1);
    }
    // Glyphs run left to right on one line.
    EXPECT_LT(drawList().quads[0].rect.x1, drawList().quads[5].rect.x0);
}

// The rejected opening tag leaves its closing tag without a partner, so that is drawn too: 12 + 1
// + 8 = 21 quads, all in the text's own colour.
TEST_F(TextTest, MalformedTagsAreDrawnAsCharacters) {
    makeText("<color=#XYZ>A</color>");
    engine.frame();
    EXPECT_EQ(drawList().quads.size(), std::string("<color=#XYZ>A</color>").size());
    for (const auto& q : drawList().quads) EXPECT_EQ(q.color, Color(1, 1, 1, 1));
}

TEST_F(TextTest, TheNineAlignmentsPlaceTheLineInTheBox) {
    const float boxX0 = 100, boxY0 = 100, boxX1 = 500, boxY1 = 300;
    for (int a = 0; a < 9; ++a) {
        const auto anchor = static_cast<TextAnchor>(a);
        SCOPED_TRACE(a);
        Text& t = makeText("HHHH", 30);
        t.alignment = anchor;
        engine.frame();
        const Box b = bounds();
        // Horizontally 0 is left and 1 is right, but vertically 1 is the top and 0 the bottom, as
        // the checks below show.
        const float h = ui::horizontalPlace(anchor), v = ui::verticalPlace(anchor);
        // The ink lies inside the box, pushed to the side the alignment names.
        EXPECT_GE(b.x0, boxX0);
        EXPECT_LE(b.x1, boxX1);
        EXPECT_GE(b.y0, boxY0);
        EXPECT_LE(b.y1, boxY1);
        const float left = b.x0 - boxX0, right = boxX1 - b.x1;
        if (h == 0) {
            EXPECT_LT(left, 5.0f);
        }
        if (h == 1) {
            EXPECT_LT(right, 5.0f);
        }
        if (h == 0.5f) {
            EXPECT_NEAR(left, right, 3.0f);
        }
        const float top = b.y0 - boxY0, bottom = boxY1 - b.y1;
        // Vertical limits are fractions of a line because alignment places whole lines, while the
        // ink of a capital H fills only part of one.
        const float line = lineHeight(30);
        if (v == 1) {
            EXPECT_LT(top, line * 0.5f);
        }
        if (v == 0) {
            EXPECT_LT(bottom, line * 0.5f);
        }
        if (v == 0.5f) {
            EXPECT_NEAR(top, bottom, line * 0.35f);
        }
        t.object().destroy();
        engine.frame();
    }
}

// The newline has no quad, so index 2 is the second line's A.
TEST_F(TextTest, NewlinesStartALineOneLineHeightLower) {
    makeText("AB\nAB", 20);
    engine.frame();
    ASSERT_EQ(drawList().quads.size(), 4u);
    const auto& a1 = drawList().quads[0].rect;
    const auto& a2 = drawList().quads[2].rect;
    EXPECT_FLOAT_EQ(a2.x0, a1.x0);
    EXPECT_NEAR(a2.y0 - a1.y0, lineHeight(20), 1e-3f);
}

TEST_F(TextTest, LongLinesWrapBetweenWordsAndLongWordsBetweenCharacters) {
    Text& t = makeText("", 20);
    // A box as wide as "WWW WWW" but narrower than three words.
    const ui::FontFace* face = uiSystem().fonts().face(ui::FontStyle::Normal);
    // The extra pixel in the widths below is slack, so that rounding can't push a word that just
    // fits onto the next line.
    const float word = 3 * face->advance(U'W', 20), space = face->advance(U' ', 20);
    auto& rt = *t.object().get<ui::RectTransform>();
    rt.sizeDelta = {2 * word + space + 1, 200};
    t.text = "WWW WWW WWW";
    engine.frame();
    // Spaces give no quads either: three words of three glyphs make nine, and the third word
    // starts at index 6.
    ASSERT_EQ(drawList().quads.size(), 9u);
    EXPECT_FLOAT_EQ(drawList().quads[6].rect.x0, drawList().quads[0].rect.x0);  // third word starts line 2
    EXPECT_NEAR(drawList().quads[6].rect.y0 - drawList().quads[0].rect.y0, lineHeight(20), 1e-3f);
    EXPECT_FLOAT_EQ(drawList().quads[3].rect.y0, drawList().quads[0].rect.y0);  // second word stays on line 1

    t.text = "WWWWWWWWWW";  // one word, wider than the box: cut between characters
    rt.sizeDelta = {word + 1, 200};
    engine.frame();
    // Three glyphs fit on a line, so the ten split 3, 3, 3 and 1: glyph 3 opens the second line
    // and glyph 9 stands alone on the fourth, three line heights down.
    ASSERT_EQ(drawList().quads.size(), 10u);
    const Box b = bounds();
    EXPECT_LE(b.x1 - 100, word + 1);
    EXPECT_NEAR(drawList().quads[3].rect.y0 - drawList().quads[0].rect.y0, lineHeight(20), 1e-3f);
    EXPECT_NEAR(drawList().quads[9].rect.y0 - drawList().quads[0].rect.y0, 3 * lineHeight(20), 1e-3f);

    t.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    engine.frame();
    EXPECT_FLOAT_EQ(drawList().quads[9].rect.y0, drawList().quads[0].rect.y0);
}

// A height of one and a half lines holds the first line whole but not the second, and a line that
// fits only in part is dropped entirely.
TEST_F(TextTest, LinesThatDoNotFitTheHeightAreDroppedUnlessOverflowing) {
    Text& t = makeText("A\nB\nC", 20);
    t.object().get<ui::RectTransform>()->sizeDelta = {400, lineHeight(20) * 1.5f};
    engine.frame();
    EXPECT_EQ(drawList().quads.size(), 1u);
    t.verticalOverflow = ui::VerticalWrapMode::Overflow;
    engine.frame();
    EXPECT_EQ(drawList().quads.size(), 3u);
}

TEST_F(TextTest, BestFitTakesTheLargestSizeThatFits) {
    const std::string content = "A fairly long line of text that must fit";
    ui::TextSettings s;
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 60;
    s.wrap = false;
    const auto chars = ui::parseRichText(content, {1, 1, 1, 1}, ui::FontStyle::Normal, true);
    const ui::UiRect box{0, 0, 300, 100};
    const auto fitted = ui::layoutText(chars, s, box, uiSystem().fonts(), 1.0f);
    // Strictly between the limits, so the result comes from the fit and not from clamping. This
    // also keeps the size one larger, tried below, within the range.
    ASSERT_GT(fitted.fontSize, s.minSize);
    ASSERT_LT(fitted.fontSize, s.maxSize);
    // That size fits the width; one size more does not.
    ui::TextSettings fixed = s;
    // With best fit off, fontSize is used as given, which lets the chosen size and its neighbour
    // be measured separately.
    fixed.bestFit = false;
    fixed.fontSize = fitted.fontSize;
    EXPECT_LE(ui::layoutText(chars, fixed, box, uiSystem().fonts(), 1.0f).preferredSize.x, 300.01f);
    fixed.fontSize = fitted.fontSize + 1;
    EXPECT_GT(ui::layoutText(chars, fixed, box, uiSystem().fonts(), 1.0f).preferredSize.x, 300.0f);
    // Nothing fits: the smallest size.
    EXPECT_EQ(ui::layoutText(chars, s, ui::UiRect{0, 0, 5, 5}, uiSystem().fonts(), 1.0f).fontSize, s.minSize);
}

// Quads 0 to 3 are "ABAB", 4 and 5 are "BA", and 6 is the large A. Numbers 0, 5 and 6 are thus the
// same letter, and only the last, at another size, uses another image.
TEST_F(TextTest, GlyphsAreRasterisedOnceIntoAnAtlasPerSize) {
    makeText("ABAB", 20);
    makeText("BA", 20);
    makeText("A", 32);
    engine.frame();
    ASSERT_EQ(drawList().quads.size(), 7u);
    EXPECT_EQ(uiSystem().fonts().atlasCount(), 2u);
    ui::FontAtlas* atlas = uiSystem().fonts().atlas(ui::FontStyle::Normal, 20);
    EXPECT_EQ(atlas->glyphCount(), 2u);
    EXPECT_EQ(drawList().quads[0].texture.image, drawList().quads[5].texture.image);
    EXPECT_NE(drawList().quads[0].texture.image, drawList().quads[6].texture.image);
    // The quad's texture coordinates cover inked pixels of the atlas.
    const ui::UiQuad& q = drawList().quads[0];
    const ui::UiImage& img = *q.texture.image;
    // Texture coordinates are fractions of the atlas, so they are multiplied by its size to get
    // pixels. With one channel, a pixel's index is simply y * width + x.
    int inked = 0;
    for (int y = static_cast<int>(q.uv.y0 * img.height); y < static_cast<int>(q.uv.y1 * img.height); ++y)
        for (int x = static_cast<int>(q.uv.x0 * img.width); x < static_cast<int>(q.uv.x1 * img.width); ++x)
            inked += img.pixels[static_cast<std::size_t>(y) * img.width + x] > 128;
    EXPECT_GT(inked, 20);
    // The quad is as large as the glyph's bitmap at one pixel per unit.
    EXPECT_NEAR(q.rect.x1 - q.rect.x0, (q.uv.x1 - q.uv.x0) * img.width, 1e-3f);
}

// The glyph is rasterised at 20 * 2 = 40 and not stretched from the small bitmap. Its height may
// therefore differ from an exact doubling by whole-pixel rounding, hence the tolerance of 2.
TEST_F(TextTest, CanvasScaleEnlargesTheTextAndItsAtlas) {
    Text& small = makeText("H", 20);
    engine.frame();
    const float smallHeight = drawList().quads.at(0).rect.y1 - drawList().quads.at(0).rect.y0;
    canvas->get<ui::Canvas>()->scaleFactor = 2;
    engine.frame();
    const float bigHeight = drawList().quads.at(0).rect.y1 - drawList().quads.at(0).rect.y0;
    EXPECT_NEAR(bigHeight, 2 * smallHeight, 2.0f);
    EXPECT_NE(uiSystem().fonts().atlas(ui::FontStyle::Normal, 40), nullptr);
    (void)small;
}

TEST_F(TextTest, AMissingFontDirectoryDrawsNoTextAndLogsOnce) {
    Engine e{EngineOptions{.fixedFrameDuration = 1.0 / 60.0, .seed = 1, .logToStderr = false}};
    auto& list = e.provide(std::make_unique<ui::DrawList>());
    list.screenWidth = 640;
    list.screenHeight = 480;
    e.provide(std::make_unique<ui::UiSystem>(ui::UiSystemOptions{.fontDirectory = "/nonexistent"}));
    SceneObject& c = e.scene().create("Canvas");
    c.add<ui::Canvas>();
    SceneObject& t = c.addChild("Text");
    t.add<ui::RectTransform>();
    t.add<Text>().text = "Hello";
    // Several frames, because a message repeated on each one would show up as a count above 1.
    e.runFrames(3);
    EXPECT_TRUE(list.quads.empty());
    EXPECT_EQ(e.log().count("DejaVuSans.ttf"), 1u);
}

}  // namespace
}  // namespace tarmac::testing
