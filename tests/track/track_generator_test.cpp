// Track files as scenes: from the scene list's generator entries, and from a file anywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/data/data.hpp"
#include "platform/physics/triangle_mesh.hpp"
#include "platform/render/mesh.hpp"
#include "track/track_generator.hpp"
#include "track_fixture.hpp"

namespace tarmac::track {
namespace {

using test::errorLines;

// A folder outside the content folder, with a track file in it; removed at the end. Named by
// the test and the process, as tests run side by side.
struct DesignerFolder {
    // Must stay declared before the file path, which is built from it: members are initialised in
    // the order of their declaration.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("tarmac-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                 "-" + std::to_string(getpid()));
    std::filesystem::path file = dir / "mine.json";

    explicit DesignerFolder(const std::string& text) {
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the semicolon, so the text is on disk by the time a test
        // reads it.
        std::ofstream(file) << text;
    }
    // Runs when a failed ASSERT leaves the test early too, so the folder is removed in that case
    // as well.
    ~DesignerFolder() { std::filesystem::remove_all(dir); }
};

// The comment inside the JSON is part of the test: a file with one must still load. Everything but
// name and points is left to defaults.
constexpr const char* kSmallTrack = R"({
  "name": "Mine",  // a designer's own
  "points": [[0, 0, 0], [20, 0, 0], [20, 0, 15], [0, 0, 15]]
})";

TEST(TrackGenerator, BuildsATrackFileFromAnyFolder) {
    const DesignerFolder folder(kSmallTrack);
    AssetLibrary assets;
    Log log{64, false};
    // The first argument is the file to open, the second only the label that messages use for it.
    const auto scene = buildTrackSceneFile(folder.file, "mine.json", assets, log, {.kitTemplate = ""});
    ASSERT_TRUE(scene) << (errorLines(log).empty() ? "" : errorLines(log).front());
    EXPECT_TRUE(log.lines().empty());
    ASSERT_TRUE(scene->contains("objects"));
    EXPECT_GT((*scene)["objects"].size(), 10u);
    // Assets are filed under the track's own name, "Mine", and not under the file name.
    EXPECT_TRUE(assets.find<render::Mesh>("Mine/Road_0"));
    EXPECT_TRUE(assets.find<TriangleMesh>("Mine/Road_0/Collider_0"));
}

TEST(TrackGenerator, ABrokenFileIsOneLineNamedAsTheCallerLabelsItAndNoScene) {
    // Two separate faults, an unknown key and a point too few, so that both must be reported from
    // one read.
    const DesignerFolder folder(R"({"name": "Mine", "points": [[0, 0, 0], [20, 0, 0], [20, 0, 15]], "gantry": true})");
    AssetLibrary assets;
    Log log{64, false};
    EXPECT_FALSE(buildTrackSceneFile(folder.file, "my/mine.json", assets, log));
    const std::vector<std::string> expected = {
        R"(my/mine.json: /gantry: unknown key "gantry" (expected name, laps, defaultWidth, checkpoints, gridSlots, )"
        R"(startOffset, points, stretches, scenery, look))",
        "my/mine.json: /points: a closed track needs at least 4 control points, got 3"};
    EXPECT_EQ(errorLines(log), expected);
    // A failed build must not leave a road mesh behind in the library.
    EXPECT_FALSE(assets.find<render::Mesh>("Mine/Road_0"));
}

TEST(TrackGenerator, TheSceneListGeneratorNamesTheFileByItsPath) {
    const DesignerFolder folder(R"({"name": "Mine", "laps": 0, "points": [[0, 0, 0], [20, 0, 0], [20, 0, 15], [0, 0, 15]]})");
    SceneGenerators generators;
    AssetLibrary assets;
    installTrackGenerator(generators, assets);
    const auto* generator = generators.find("track");
    // Stops here if nothing is registered under "track", as the pointer is dereferenced below.
    ASSERT_NE(generator, nullptr);
    Log log{64, false};
    EXPECT_FALSE((*generator)(folder.file, log));
    // Put together at run time, because the folder's name contains the process number. The
    // generator is given no label, so the full path stands in the message.
    const std::vector<std::string> expected = {
        folder.file.string() + ": /laps: expected a whole number from 1 to 99, got 0"};
    EXPECT_EQ(errorLines(log), expected);
}

}  // namespace
}  // namespace tarmac::track
