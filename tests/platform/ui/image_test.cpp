// Pictures: sprites with and without their aspect ratio kept, camera pictures by render
// texture id, and sprites read from files.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ui_fixture.hpp"

namespace tarmac::testing {
namespace {

// Each test puts images on a canvas, runs a frame and inspects the quads in the draw list: their
// screen rect, texture, uv range and colour. The last test needs no canvas elements; it writes a
// tiny picture to a temporary folder and checks the pixels that come back.
class ImageTest : public UiFixture {
protected:
    ImageTest() { canvas = &makeCanvas(); }
    SceneObject* canvas = nullptr;
};

// A sprite twice as wide as it is high, so fitting it into a square box visibly changes the
// height. The pixels are four bytes each, all 255: opaque white.
std::shared_ptr<const ui::Sprite> wideSprite() {
    auto image = std::make_shared<ui::UiImage>();
    image->width = 200;
    image->height = 100;
    image->pixels.assign(200 * 100 * 4, 255);
    return ui::Sprite::whole(image);
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteAroundThePivot) {
    struct Case {
        const char* name;
        Vec2 size, pivot;
        bool preserve;
        ui::UiRect expected;  // screen rect; the element's pivot sits at (300, 300)
    };
    // The sprite is 2:1. In a 100 x 100 box it becomes 100 x 50: centred on y 300 that is
    // 275..325, with the pivot at the bottom 250..300. In a 400 x 100 box the height is the limit,
    // so it becomes 200 x 100, x 200..400.
    const Case cases[] = {
        {"stretched", {100, 100}, {0.5f, 0.5f}, false, {250, 250, 350, 350}},
        {"fitted, centred", {100, 100}, {0.5f, 0.5f}, true, {250, 275, 350, 325}},
        {"fitted, pivot at the bottom", {100, 100}, {0.5f, 0}, true, {250, 250, 350, 300}},
        {"fitted in a wide box", {400, 100}, {0.5f, 0.5f}, true, {200, 250, 400, 350}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = canvas->addChild(c.name);
        auto& rt = o.add<ui::RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.pivot = c.pivot;
        rt.sizeDelta = c.size;
        // Anchors at the top left with y pointing up: -300 is 300 down the screen.
        rt.anchoredPosition = {300, -300};
        auto& image = o.add<ui::Image>();
        image.sprite = wideSprite();
        image.preserveAspect = c.preserve;
        engine.frame();
        ASSERT_EQ(drawList().quads.size(), 1u);
        expectRect(drawList().quads[0].rect, c.expected.x0, c.expected.y0, c.expected.x1, c.expected.y1);
        EXPECT_EQ(drawList().quads[0].texture.image, image.sprite->image);
        // The element must be gone before the next case, which expects exactly one quad.
        o.destroy();
        engine.frame();
    }
}

TEST_F(ImageTest, RawImagesShowARenderTextureAndPlainImagesAColour) {
    SceneObject& preview = makeElement(*canvas, "CarPreview", {10, 10}, {320, 180});
    auto& raw = preview.add<ui::RawImage>();
    raw.renderTextureId = 3;
    raw.uvRect = {0.25f, 0, 0.5f, 1};
    SceneObject& line = makeElement(*canvas, "obj_LineSplitScreen_Part_01", {638, 0}, {4, 720});
    line.add<ui::Image>().color = {0, 0, 0, 1};
    engine.frame();
    ASSERT_EQ(drawList().quads.size(), 2u);
    const ui::UiQuad& q = drawList().quads[0];
    EXPECT_EQ(q.texture.renderTextureId, 3);
    EXPECT_FALSE(q.texture.image);
    // uvRect holds a corner and a size, the quad holds two corners: 0.25 + 0.5 = 0.75.
    expectRect(q.uv, 0.25f, 0, 0.75f, 1);
    expectRect(q.rect, 10, 10, 330, 190);
    // An image without a sprite still draws a quad, with no texture and just its colour.
    EXPECT_TRUE(drawList().quads[1].texture.empty());
    EXPECT_EQ(drawList().quads[1].color, Color(0, 0, 0, 1));
    expectRect(drawList().quads[1].rect, 638, 0, 642, 720);
}

TEST_F(ImageTest, SpritesAreReadFromPictureFilesAndBadFilesAreLogged) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("tarmac_ui_image_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "two.ppm";
    {
        // The inner scope closes the stream, so the bytes are on disk before the sprite is loaded.
        std::ofstream out(file, std::ios::binary);
        // A binary PPM header: 2 pixels wide, 1 high, highest channel value 255; three bytes per
        // pixel follow.
        out << "P6\n2 1\n255\n";
        out.put(static_cast<char>(255)).put(0).put(0);  // red
        out.put(0).put(0).put(static_cast<char>(255));  // blue
    }
    Log log(16, false);
    const auto sprite = ui::loadSprite(file.string(), log);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->size, Vec2(2, 1));
    ASSERT_EQ(sprite->image->channels, 4);
    // The file has no alpha, so the loader adds 255 after each red, green and blue triple.
    EXPECT_EQ(sprite->image->pixels, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
    // A file that can't be read gives an empty result and a log entry naming it, not an exception.
    EXPECT_FALSE(ui::loadSprite((dir / "missing.png").string(), log));
    EXPECT_TRUE(log.contains("missing.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarmac::testing
