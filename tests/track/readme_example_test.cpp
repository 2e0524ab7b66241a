// The track example in content/README.md is a sound track: read from the README itself, it
// parses, passes every check and builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data/json_file.hpp"
#include "track/track_scene.hpp"
#include "track_fixture.hpp"

namespace tarmac::track {
namespace {

using test::errorLines;

// The first ```json block after the heading that starts with `heading`, or "".
std::string jsonBlockAfter(const std::string& text, const std::string& heading) {
    const auto section = text.find("\n" + heading);
    if (section == std::string::npos) return {};
    const std::string open = "```json\n";
    const auto begin = text.find(open, section);
    if (begin == std::string::npos) return {};
    const auto end = text.find("\n```", begin + open.size());
    if (end == std::string::npos) return {};
    return text.substr(begin + open.size(), end - begin - open.size() + 1);
}

TEST(ReadmeExample, TheTrackExampleReadsChecksAndBuilds) {
    std::ifstream in(std::filesystem::path(TARMAC_SOURCE_DIR) / "content/README.md");
    std::stringstream readme;
    readme << in.rdbuf();
    const std::string example = jsonBlockAfter(readme.str(), "## Track descriptions");
    ASSERT_FALSE(example.empty()) << "no ```json block after \"## Track descriptions\" in content/README.md";

    Log log{64, false};
    const auto document = parseJson(example, "README example", log);
    ASSERT_TRUE(document) << errorLines(log).front();
    const auto track = readTrack(*document, "README example", log);
    ASSERT_TRUE(track) << errorLines(log).front();
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    // It shows each form of control point and a stretch.
    EXPECT_GE(track->points.size(), 4u);
    EXPECT_FALSE(track->stretches.empty());
    const BuiltTrack built = buildTrackScene(*track, {.kitTemplate = ""});
    EXPECT_GT(built.lapLength, 50.0f);
    EXPECT_FALSE(built.meshes.empty());
}

}  // namespace
}  // namespace tarmac::track
