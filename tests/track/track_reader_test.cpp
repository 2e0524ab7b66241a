/*
 * Feeds track documents to the reader, either as JSON held in memory through the QuietLog helper
 * or as files on disk through loadTrackFile, and checks both halves of the answer: the optional
 * description and the lines left in the log. The in-memory cases start from a shared oval and
 * replace some of its entries. The syntax error and missing file cases compare the whole message,
 * so rewording an error in the reader breaks them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "track/track_geometry.hpp"
#include "track_fixture.hpp"

namespace tarmac::track {
namespace {

using nlohmann::json;
using test::errorLines;
using test::oval;
using test::QuietLog;

// A file in the scratch folder, named by the process (tests run side by side), removed again at
// the end of the test.
struct ScratchFile {
    std::filesystem::path path;
    ScratchFile(const std::string& name, const std::string& text)
        : path(std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name)) {
        // The stream is a temporary that closes at the semicolon, so the text is written out
        // before a test opens the path.
        std::ofstream(path) << text;
    }
    ~ScratchFile() { std::filesystem::remove(path); }
};

TEST(TrackReader, ReadsAValidTrack) {
    json doc = oval();
    // Point 2 becomes an object, while point 4 stays an array with its width as a fourth number
    // and its height set to 0. Both forms must be accepted side by side.
    doc["points"][2] = {{"at", doc["points"][2]}, {"width", 2.25}, {"bank", 8}};
    doc["points"][4] = {doc["points"][4][0], 0, doc["points"][4][2], 1.5};
    doc["stretches"] = {{{"from", 14}, {"to", 2}, {"surface", "Sand"}, {"left", "open"}}};
    doc["scenery"] = {{"trees", 3}, {"gantry", false}, {"seed", 7}};
    doc["look"] = {{"skyTop", "#336699"}, {"fogEnd", 400}, {"ground", {0.25, 0.5, 0.75, 1}}};
    QuietLog q;
    const auto t = q.read(doc);
    ASSERT_TRUE(t) << q.errors();
    EXPECT_TRUE(q.log.lines().empty());
    EXPECT_EQ(t->name, "Oval");
    EXPECT_EQ(t->points.size(), 16u);
    EXPECT_FLOAT_EQ(t->points[2].width, 2.25f);
    EXPECT_FLOAT_EQ(t->points[2].bank, 8.0f);
    // Point 3 lies between widths of 2.25 and 1.5 but is not blended to 1.875: it keeps its own
    // value.
    EXPECT_FLOAT_EQ(t->points[3].width, 1.75f);
    EXPECT_FLOAT_EQ(t->points[4].width, 1.5f);
    // The stretch wraps round the loop: 14, 15, 0, 1 are sand, 2 is asphalt again.
    EXPECT_EQ(stretchAt(*t, 15).surface, "Sand");
    EXPECT_EQ(stretchAt(*t, 1).left, Side::Open);
    EXPECT_EQ(stretchAt(*t, 1).right, Side::Wall);
    EXPECT_EQ(stretchAt(*t, 2).surface, "Asphalt");
    EXPECT_EQ(t->scenery.trees, 3);
    EXPECT_FALSE(t->scenery.gantry);
    EXPECT_EQ(t->scenery.seed, 7u);
    // Hex 99 is 153, and 153 / 255 = 0.6.
    EXPECT_NEAR(t->look.skyTop.z, 0.6f, 1e-6f);
    EXPECT_FLOAT_EQ(t->look.ground.z, 0.75f);
    EXPECT_FLOAT_EQ(t->look.fogEnd, 400.0f);
}

TEST(TrackReader, ABridgeOverTheRoadIsNotACrossing) {
    // The legs from point 0 to 1 and from 4 to 5 cross near x = z = 6.25, where straight lines
    // would lie at heights 0.125 and 1.125.
    json doc = oval();
    // A figure of eight whose second pass runs about a metre above the first where they cross.
    doc["points"] = {{0, 0, 0},        {12.5, 0.25, 12.5}, {25, 1, 12.5},    {25, 1.25, 0},
                     {12.5, 1.25, 0}, {0, 1, 12.5},       {-12.5, 0.5, 12.5}, {-12.5, 0.12, 0}};
    QuietLog q;
    EXPECT_TRUE(q.read(doc, "eight.json")) << q.errors();
}

TEST(TrackReader, AFileMayHoldComments) {
    const ScratchFile file("tarmac_commented_track.json", R"({
  // A designer's notes
  "name": "Commented", /* laps stay at the default */
  "points": [[0, 0, 0], [20, 0, 0], [20, 0, 15], [0, 0, 15]]
})");
    Log log{64, false};
    const auto t = loadTrackFile(file.path, "commented.json", log);
    ASSERT_TRUE(t) << (errorLines(log).empty() ? "" : errorLines(log).front());
    EXPECT_EQ(t->name, "Commented");
    EXPECT_EQ(t->points.size(), 4u);
}

TEST(TrackReader, SyntaxErrorsGiveLineAndColumn) {
    const ScratchFile file("tarmac_broken_track.json", "{\n  \"name\": \"Broken\",\n  \"points\": [1, 2,, 3]\n}\n");
    Log log{64, false};
    EXPECT_FALSE(loadTrackFile(file.path, "broken.json", log));
    ASSERT_EQ(errorLines(log).size(), 1u);
    // Columns count from 1: the second comma is the 19th character of the third line.
    EXPECT_EQ(errorLines(log).front(),
              "broken.json: line 3, column 19: syntax error while parsing value - unexpected ','; expected '[', '{', or "
              "a literal");
}

TEST(TrackReader, AMissingFileSaysSo) {
    Log log{64, false};
    EXPECT_FALSE(loadTrackFile("/nonexistent/tarmac/track.json", "mine.json", log));
    ASSERT_EQ(errorLines(log).size(), 1u);
    // The message opens with the label passed as second argument, then gives the real path.
    EXPECT_EQ(errorLines(log).front(), "mine.json: cannot open /nonexistent/tarmac/track.json");
}

TEST(TrackReader, EveryShippedTrackReadsWithoutAWord) {
    int tracks = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TARMAC_SOURCE_DIR) / "content/tracks")) {
        if (entry.path().extension() != ".json") continue;
        ++tracks;
        Log log{64, false};
        EXPECT_TRUE(loadTrackFile(entry.path(), entry.path().filename().string(), log)) << entry.path();
        EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    }
    // Without this bound an empty folder would pass, as the loop would have checked nothing.
    EXPECT_GE(tracks, 4);
}

}  // namespace
}  // namespace tarmac::track
