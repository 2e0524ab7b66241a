// Rect layout: anchors, pivot, size offsets, anchored positions, scale, canvas scaling, the
// re-anchoring of a split-screen element, Transform writes and rows.
#include "ui_fixture.hpp"

namespace tarmac::testing {
namespace {

using ui::RectTransform;

// Checks where rect transforms end up on a 1280x720 screen. Each test builds a small tree under a
// canvas, sets the layout inputs, runs engine.frame() so that layout happens, and only then reads
// screenRect() or the draw list's quads. Anchors, pivots and anchored positions count y upwards,
// while the resulting rectangles count it downwards from the top edge. Several tests go on to
// change the same tree, and a change needs another frame before it can be seen.
class RectLayoutTest : public UiFixture {};

struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    ui::UiRect expected;  // screen pixels on 1280x720
};

// The size is the anchor span plus sizeDelta, and anchoredPosition moves the pivot away from the
// anchors. The stretched case gives 1280 - 20 = 1260 by 720 - 40 = 680, centred, so 10 to 1270 and
// 20 to 700. The raised band spans 320 to 960, and its centre sits 50 above 360, at 310, so a
// height of 100 runs from 260 to 360.
TEST_F(RectLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectInTheParent) {
    const AnchorCase cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {590, 335, 690, 385}},
        {"top left corner", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {10, -20}, {10, 20, 110, 70}},
        {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {100, 50}, {-10, 10}, {1170, 660, 1270, 710}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {10, 20, 1270, 700}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, 0}, {0, 0, 1280, 60}},
        {"middle band, raised", {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {0, 50}, {320, 260, 960, 360}},
        {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {100, 50}, {0, 0}, {540, 310, 640, 360}},
    };
    SceneObject& canvas = makeCanvas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = canvas.addChild(c.name);
        auto& rt = o.add<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.sizeDelta = c.sizeDelta;
        rt.anchoredPosition = c.anchoredPosition;
        engine.frame();
        expectRect(rt.screenRect(), c.expected.x0, c.expected.y0, c.expected.x1, c.expected.y1);
    }
}

// The centred 400x200 panel doubles to 800x400 around (640, 360). Corner's offset and size double
// with it: 240 + 2 * 10 = 260, and 2 * 20 = 40 pixels wide.
TEST_F(RectLayoutTest, ParentScaleScalesTheChildrenAroundTheParentPivot) {
    SceneObject& canvas = makeCanvas();
    SceneObject& panel = canvas.addChild("Panel");
    auto& p = panel.add<RectTransform>();
    p.sizeDelta = {400, 200};
    panel.transform().setLocalScale({2, 2, 1});
    SceneObject& fill = panel.addChild("Fill");
    auto& f = fill.add<RectTransform>();
    f.anchorMin = {0, 0};
    f.anchorMax = {1, 1};
    f.sizeDelta = {0, 0};
    SceneObject& corner = makeElement(panel, "Corner", {10, 10}, {20, 20});
    engine.frame();
    expectRect(f.screenRect(), 240, 160, 1040, 560);
    expectRect(corner.get<RectTransform>()->screenRect(), 260, 180, 300, 220);
}

struct ScaleCase {
    const char* name;
    int screenW, screenH;
    float match;
    float expectedScale;
};

// The ratios of screen to reference are mixed as logarithms: 1280x1440 gives 1 for the width and 2
// for the height, so a match of 0.5 yields about 1.414 and not the plain mean 1.5. At 1920x1080
// both ratios are 1.5, so the match has no influence.
TEST_F(RectLayoutTest, ScaleWithScreenSizeBlendsWidthAndHeightOnALogScale) {
    const ScaleCase cases[] = {
        {"same size", 1280, 720, 0.5f, 1.0f},
        {"one and a half", 1920, 1080, 0.5f, 1.5f},
        {"tall screen, width", 1280, 1440, 0.0f, 1.0f},
        {"tall screen, height", 1280, 1440, 1.0f, 2.0f},
        {"tall screen, between", 1280, 1440, 0.5f, std::sqrt(2.0f)},
    };
    SceneObject& canvasObject = makeCanvas();
    auto& canvas = *canvasObject.get<ui::Canvas>();
    canvas.uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1280, 720};
    SceneObject& box = canvasObject.addChild("Box");
    auto& rt = box.add<RectTransform>();
    rt.sizeDelta = {100, 100};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drawList().screenWidth = c.screenW;
        drawList().screenHeight = c.screenH;
        canvas.matchWidthOrHeight = c.match;
        engine.frame();
        EXPECT_NEAR(canvas.scaleFor({static_cast<float>(c.screenW), static_cast<float>(c.screenH)}), c.expectedScale,
                    1e-4f);
        // The centred box is 100 units wide, so at a scale of 1.5 it reaches 75 pixels to either
        // side of (960, 540).
        const float half = 50 * c.expectedScale;
        expectRect(rt.screenRect(), c.screenW / 2.0f - half, c.screenH / 2.0f - half, c.screenW / 2.0f + half,
                   c.screenH / 2.0f + half, 0.05f);
    }
}

TEST_F(RectLayoutTest, ReanchoringToTheLowerRightWithPivotAtOriginPutsTheCornerOnTheParentPivot) {
    // A split screen moves player 2's readout: anchors (1, 0), pivot (0, 0), local position 0.
    SceneObject& canvas = makeCanvas();
    SceneObject& panel = canvas.addChild("Panel");
    auto& p = panel.add<RectTransform>();
    p.anchorMin = {0, 0};
    p.anchorMax = {1, 1};
    p.sizeDelta = {0, 0};
    SceneObject& readout = makeElement(panel, "Player2PositionPart2", {30, 40}, {200, 80});
    auto& rt = *readout.get<RectTransform>();
    engine.frame();
    expectRect(rt.screenRect(), 30, 40, 230, 120);

    // The kept local position becomes a new anchored one: the parent's pivot lies 640 left of and
    // 360 above the lower right anchor. With its own pivot at the lower left, the 200x80 readout
    // grows right and up from (640, 360).
    rt.anchorMin = rt.anchorMax = {1, 0};
    rt.pivot = {0, 0};
    rt.setLocalPosition({0, 0, 0});
    engine.frame();
    expectRect(rt.screenRect(), 640, 280, 840, 360);
    EXPECT_NEAR(rt.anchoredPosition.x, -640, 1e-3f);
    EXPECT_NEAR(rt.anchoredPosition.y, 360, 1e-3f);
    EXPECT_EQ(readout.transform().localPosition(), Vec3(0, 0, 0));
}

TEST_F(RectLayoutTest, WritingTheTransformMovesTheElementAndChangingAnchorsKeepsTheOffset) {
    SceneObject& canvas = makeCanvas();
    SceneObject& o = makeElement(canvas, "Bobbing", {100, 100}, {50, 50});
    auto& rt = *o.get<RectTransform>();
    engine.frame();
    // Read after a frame, so that the move starts from a position that layout has already settled.
    const Vec3 local = o.transform().localPosition();
    o.transform().setLocalPosition(local + Vec3{0, 30, 0});  // up 30 units
    engine.frame();
    expectRect(rt.screenRect(), 100, 70, 150, 120);

    // Anchors set alone keep the anchored position relative to the new anchors.
    rt.anchorMin = rt.anchorMax = {0, 0};
    engine.frame();
    // The pivot (top left corner) now sits 70 units below the screen's bottom edge.
    expectRect(rt.screenRect(), 100, 790, 150, 840);
}

// The list covers 100 to 400 by 50 to 450, with padding of 10 at the sides and 5 above and below.
// Skipped rows take neither height nor spacing, so row 3 starts at 55 + 40 + 4 = 99.
TEST_F(RectLayoutTest, VerticalLayoutStacksActiveRowsFromTheTopWithPaddingAndSpacing) {
    SceneObject& canvas = makeCanvas();
    SceneObject& list = makeElement(canvas, "objScoreContent", {100, 50}, {300, 400});
    auto& group = list.add<ui::VerticalLayoutGroup>();
    group.padding = {10, 10, 5, 5};
    group.spacing = 4;
    group.childControlHeight = false;
    group.childForceExpandHeight = false;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 4; ++i) {
        SceneObject& row = list.addChild("Row" + std::to_string(i));
        auto& rt = row.add<RectTransform>();
        rt.sizeDelta = {0, 40};
        rows.push_back(&rt);
    }
    rows[1]->object().setActive(false);
    rows[2]->object().add<ui::LayoutElement>().ignoreLayout = true;
    engine.frame();
    // Rows 0 and 3 are laid out; row 1 is inactive and row 2 ignores the layout.
    expectRect(rows[0]->screenRect(), 110, 55, 390, 95);
    expectRect(rows[3]->screenRect(), 110, 99, 390, 139);

    // Controlled heights with force expand share the height left over.
    group.childControlHeight = true;
    group.childForceExpandHeight = true;
    engine.frame();
    // Two rows have one gap between them, which leaves 386, so each gets 193: 55 to 248 and 252 to
    // 445.
    const float inner = 400 - 10 - 4;
    expectRect(rows[0]->screenRect(), 110, 55, 390, 55 + inner / 2);
    expectRect(rows[3]->screenRect(), 110, 55 + inner / 2 + 4, 390, 445);
}

TEST_F(RectLayoutTest, ElementsOfInactiveOrDisabledCanvasesAreNotLaidOutOrDrawn) {
    SceneObject& canvas = makeCanvas();
    SceneObject& o = makeElement(canvas, "Box", {0, 0}, {10, 10});
    o.add<ui::Image>();
    engine.frame();
    EXPECT_EQ(drawList().quads.size(), 1u);
    canvas.get<ui::Canvas>()->setEnabled(false);
    engine.frame();
    EXPECT_TRUE(drawList().quads.empty());
    // Enabled again first, otherwise the empty list below could still be the canvas's doing and
    // would say nothing about the inactive element.
    canvas.get<ui::Canvas>()->setEnabled(true);
    o.setActive(false);
    engine.frame();
    EXPECT_TRUE(drawList().quads.empty());
}

// The canvas with the higher order is created first, so creation order alone would not put the
// blue quad in front of the red one in the list. Group alphas multiply down the tree: 0.5 * 0.5 =
// 0.25 for A, while B has no group above it and stays opaque.
TEST_F(RectLayoutTest, CanvasesDrawInSortingOrderAndGroupAlphaFadesTheirElements) {
    SceneObject& front = makeCanvas("Front", 5);
    SceneObject& back = makeCanvas("Back", -1);
    SceneObject& a = makeElement(front, "A", {0, 0}, {10, 10});
    a.add<ui::Image>().color = {1, 0, 0, 1};
    SceneObject& b = makeElement(back, "B", {0, 0}, {10, 10});
    b.add<ui::Image>().color = {0, 0, 1, 1};
    auto& outer = front.add<ui::CanvasGroup>();
    outer.alpha = 0.5f;
    a.add<ui::CanvasGroup>().alpha = 0.5f;
    engine.frame();
    ASSERT_EQ(drawList().quads.size(), 2u);
    EXPECT_EQ(drawList().quads[0].color, Color(0, 0, 1, 1));
    EXPECT_EQ(drawList().quads[1].color, Color(1, 0, 0, 0.25f));
}

}  // namespace
}  // namespace tarmac::testing
