// The test world itself: what the header's example promises, the store on disk, services left
// out, and the interface builders' screen pixels.
#include "support/world.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarmac::test {
namespace {

// The ground is 1 thick, so centred on height 0 its top lies at 0.5. A box centre at rest at 1
// leaves 0.5 for the box's lower half.
TEST(World, TheBoxFallsOntoTheGround) {
    test::World world({.seed = 3});
    world.scene().create("Ground").add<BoxCollider>().setSize({20, 1, 20});
    auto& box = world.scene().create("Box");
    box.transform().setPosition({0, 5, 0});
    box.add<BoxCollider>();
    box.add<Rigidbody>();
    world.seconds(2);
    EXPECT_NEAR(box.transform().position().y, 1, 0.05f);
    EXPECT_TRUE(world.errorLines().empty());
}

TEST(World, AStoreOnDiskIsAFileInTheWorldsDirectoryAndGoesWithIt) {
    // Declared outside the block because the world is destroyed at the closing brace, and the path
    // is still needed afterwards to see that the directory went with it.
    std::filesystem::path dir;
    {
        World world({.store = StoreIn::TempDir, .physics = false, .audio = false, .input = false, .ui = false});
        dir = world.dir().path();
        world.store().setInt("Laps", 3);
        EXPECT_TRUE(std::filesystem::exists(dir / "settings.db"));
        EXPECT_EQ(world.store().getInt("Laps"), 3);
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(World, AServiceLeftOutIsMissingForComponentsAndNamedWhenATestAsks) {
    // Audio is the one service left in, so the test also shows that leaving the others out does
    // not empty the whole engine.
    World world({.store = StoreIn::Nowhere, .physics = false, .audio = true, .input = false, .ui = false});
    EXPECT_EQ(world.engine.service<SettingsStore>(), nullptr);
    EXPECT_EQ(world.engine.service<PhysicsWorld>(), nullptr);
    EXPECT_NE(world.engine.service<Audio>(), nullptr);
    // A try block instead of EXPECT_THROW, so that the message can be compared as well as the
    // type. If physics() returned normally, ADD_FAILURE would record it.
    try {
        world.physics();
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "the test world was built without physics");
    }
    EXPECT_THROW(world.scripted(), std::logic_error);
    EXPECT_THROW(world.store(), std::logic_error);
}

TEST(World, TimeRunsInWholeFramesOfTheFixedStep) {
    World world({.step = 1.0 / 60.0, .physics = false, .audio = false, .ui = false});
    EXPECT_EQ(world.framesIn(0.5), 30);
    // 0.45 / (1/60) is 27 on paper, but neither number is exact in binary, so the count must not
    // lose a frame to a quotient just under 27.
    EXPECT_EQ(world.framesIn(0.45), 27);
    world.seconds(0.5);
    EXPECT_EQ(world.engine.time().frameCount, 30u);
    // The condition is checked before each frame: it holds after 12 frames.
    EXPECT_TRUE(world.runUntil([&] { return world.engine.time().frameCount == 42; }, 1));
    // A condition that never holds uses up the whole limit: 0.1 s is 6 frames, which takes the
    // count from 42 to 48.
    EXPECT_FALSE(world.runUntil([] { return false; }, 0.1));
    EXPECT_EQ(world.engine.time().frameCount, 48u);
}

TEST(World, ErrorLinesLeaveTheOtherLevelsOut) {
    World world({.physics = false, .audio = false, .input = false, .ui = false});
    world.engine.log().warning("a warning");
    world.engine.log().error("first");
    world.engine.log().info("news");
    world.engine.log().error("second");
    EXPECT_EQ(world.errorLines(), (std::vector<std::string>{"first", "second"}));
    // Each line ends in a newline, the last one too.
    EXPECT_EQ(world.errors(), "first\nsecond\n");
}

TEST(World, InterfaceBuildersPlaceInScreenPixelsAndClicksFindThem) {
    struct Case {
        int width, height;
    };
    // The same pixel numbers must come out at both sizes, so placement that scaled with the screen
    // would fail here.
    for (const Case c : {Case{1280, 720}, Case{1920, 1080}}) {
        SCOPED_TRACE(c.height);
        World world({.store = StoreIn::Nowhere,
                     .physics = false,
                     .audio = false,
                     .screenWidth = c.width,
                     .screenHeight = c.height});
        world.makeEventSystem();
        ui::Button& button = world.makeButton(world.makeCanvas(), "btn_Play", {100, 50}, {200, 60});
        int clicks = 0;
        button.onClick.addListener([&] { ++clicks; });
        world.frames(1);
        const ui::UiRect r = button.object().get<ui::RectTransform>()->screenRect();
        EXPECT_NEAR(r.x0, 100, 0.01f);
        EXPECT_NEAR(r.y0, 50, 0.01f);
        EXPECT_NEAR(r.x1, 300, 0.01f);
        EXPECT_NEAR(r.y1, 110, 0.01f);
        // The point is 20 pixels right of the left edge and 10 below the top one, so a small
        // offset or a flipped y axis would miss the button.
        world.scripted().click(world.toInput({120, 60}));  // near its top left corner
        world.frames(2);
        EXPECT_EQ(clicks, 1);
        // The bottom edge is at 50 + 60 = 110, so 130 is 20 pixels past it while x stays inside.
        // The count must remain 1.
        world.scripted().click(world.toInput({120, 130}));  // just below it
        world.frames(2);
        EXPECT_EQ(clicks, 1);
    }
}

}  // namespace
}  // namespace tarmac::test
