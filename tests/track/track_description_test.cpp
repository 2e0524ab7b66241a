/*
 * Follows a track from its JSON document to geometry: parseTrack gives a track or a list of
 * errors, sampleCenterline turns the track into samples along the loop, and buildTrackMeshes makes
 * the road, walls and runoff from both. Most tests take a fresh oval, change one thing in it and
 * check the stage they are about, so no test depends on another. The result has to be checked with
 * ok() before its track is used. Only the syntax error test goes through a file on disk.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "track/track_description.hpp"
#include "track/track_geometry.hpp"

namespace tarmac::track {
namespace {

using nlohmann::json;

// An oval of two 12.5 m straights joined by half circles of radius 5 (16 control points).
json oval() {
    json points = json::array();
    auto arc = [&](float centreZ, float from) {
        for (int k = 0; k < 7; ++k) {
            // Seven points at 30 degree steps, both ends of the half circle included. With x from
            // the sine and z from the cosine, angle 0 points along +z and 90 degrees along +x.
            const float a = from + static_cast<float>(k) / 6.0f * 3.14159265f;
            points.push_back({5.0f * std::sin(a), 0.0f, centreZ + 5.0f * std::cos(a)});
        }
    };
    // Starts at -90 degrees, so it runs from (-5, 6.25) in x and z over (0, 11.25) to (5, 6.25).
    // These are points 0 to 6; point 7 is the middle of one straight, 8 to 14 are the other arc
    // and 15 closes the loop.
    arc(6.25f, -1.5707963f);
    points.push_back({5, 0, 0});
    arc(-6.25f, 1.5707963f);
    points.push_back({-5, 0, 0});
    return {{"name", "Oval"}, {"laps", 3}, {"defaultWidth", 1.75}, {"points", points}};
}

TEST(TrackDescription, ReadsAValidTrack) {
    json doc = oval();
    // The new object is built with a copy of the old point before the assignment replaces it, so
    // the position stays and only width and bank are added.
    doc["points"][2] = {{"at", doc["points"][2]}, {"width", 2.25}, {"bank", 8}};
    doc["stretches"] = {{{"from", 14}, {"to", 2}, {"surface", "Sand"}, {"left", "open"}}};
    doc["look"] = {{"skyTop", "#336699"}, {"fogEnd", 400}};
    const auto r = parseTrack(doc, "oval.json");
    // The streamed message is evaluated only when the check fails, so front() is not called on the
    // empty list of a good track.
    ASSERT_TRUE(r.ok()) << r.errors.front();
    EXPECT_EQ(r.track.points.size(), 16u);
    EXPECT_FLOAT_EQ(r.track.points[2].width, 2.25f);
    // Point 3 gives no width of its own and falls back to defaultWidth.
    EXPECT_FLOAT_EQ(r.track.points[3].width, 1.75f);
    // The stretch wraps round the loop: 14, 15, 0, 1 are sand, 2 is asphalt again.
    EXPECT_EQ(stretchAt(r.track, 15).surface, "Sand");
    EXPECT_EQ(stretchAt(r.track, 1).left, Side::Open);
    EXPECT_EQ(stretchAt(r.track, 2).surface, "Asphalt");
    // Blue is the third component: hex 99 is 153, and 153 / 255 = 0.6.
    EXPECT_NEAR(r.track.look.skyTop.z, 0.6f, 1e-6f);
}

TEST(TrackDescription, EachKindOfErrorNamesTheFileAndThePoint) {
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        // A part of the first error, not the whole of it: the crossing and bend cases leave out
        // the start of the line.
        const char* expected;
    };
    const Case cases[] = {
        {"too few points", [](json& d) { d["points"] = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}}; },
         "oval.json: a closed track needs at least 4 control points, got 3"},
        {"width too small", [](json& d) { d["points"][5] = {{"at", d["points"][5]}, {"width", 0.5}}; },
         "oval.json: point 5: width 0.500000 is out of range 1 to 6"},
        {"width too large", [](json& d) { d["points"][0] = {d["points"][0][0], 0, d["points"][0][2], 8}; },
         "oval.json: point 0: width 8.000000 is out of range 1 to 6"},
        {"self-crossing",
         [](json& d) {
             // Seen from above this is a figure of eight: the line from point 0 to 1 and the line
             // from point 4 to 5 meet at x 6.25, z 6.25, both at height 0.
             d["points"] = {{0, 0, 0},      {12.5, 0, 12.5}, {25, 0, 12.5},    {25, 0, 0},
                            {12.5, 0, 0},   {0, 0, 12.5},    {-12.5, 0, 12.5}, {-12.5, 0, 0}};
         },
         "the road crosses itself near point"},
        {"bend too tight",
         [](json& d) { d["points"] = {{0, 0, 0}, {7.5, 0, 0}, {7.5, 0, 1}, {0, 0, 1}}; d["defaultWidth"] = 4; },
         "is too tight for a road 4 m wide"},
        {"bad point", [](json& d) { d["points"][3] = "north"; }, "oval.json: point 3: expected [x, y, z]"},
        {"unknown surface", [](json& d) { d["stretches"] = {{{"from", 0}, {"to", 3}, {"surface", "Lava"}}}; },
         "oval.json: stretch 0: unknown surface \"Lava\""},
        {"stretch past the end", [](json& d) { d["stretches"] = {{{"from", 0}, {"to", 40}}}; },
         "oval.json: stretch 0: to: expected a whole number from 0 to 15"},
        {"no name", [](json& d) { d.erase("name"); }, "oval.json: needs a \"name\""},
    };
    for (const auto& c : cases) {
        // A new oval for each case, so one case's damage does not reach the next.
        json doc = oval();
        c.breakIt(doc);
        const auto r = parseTrack(doc, "oval.json");
        // Has to stop the test here, as the next line reads the first error and there would be
        // none.
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.errors.front().find(c.expected), std::string::npos) << c.what << ": got " << r.errors.front();
    }
}

TEST(TrackDescription, ABridgeOverTheRoadIsNotACrossing) {
    json doc = oval();
    // A figure of eight whose second pass runs about a metre above the first where they cross.
    doc["points"] = {{0, 0, 0},        {12.5, 0.25, 12.5}, {25, 1, 12.5},    {25, 1.25, 0},
                     {12.5, 1.25, 0}, {0, 1, 12.5},       {-12.5, 0.5, 12.5}, {-12.5, 0.12, 0}};
    // On straight lines between the points the passes meet at x 6.25, z 6.25, at heights 0.125
    // (between 0 and 0.25) and 1.125 (between 1.25 and 1). The plan is that of the flat eight
    // refused above, so height alone makes the difference.
    auto r = parseTrack(doc, "eight.json");
    EXPECT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors.front());
}

TEST(TrackDescription, SyntaxErrorsGiveLineAndColumn) {
    const auto path = std::filesystem::temp_directory_path() / "tarmac_broken_track.json";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path) << "{\n  \"name\": \"Broken\",\n  \"points\": [1, 2,, 3]\n}\n";
    const auto r = loadTrackFile(path.string());
    ASSERT_FALSE(r.ok());
    // Column 19 is the second comma, counting from 1. The message carries the file name without
    // its directory.
    EXPECT_EQ(r.errors.front(), "tarmac_broken_track.json: line 3, column 19: not valid JSON");
    std::filesystem::remove(path);
}

TEST(Centerline, ClosedLoopWithOrthonormalFrames) {
    const auto r = parseTrack(oval(), "oval.json");
    ASSERT_TRUE(r.ok());
    const Centerline line = sampleCenterline(r.track);
    // Perimeter of the oval: two straights and a full circle.
    EXPECT_NEAR(line.length, 25.0f + 2.0f * 3.14159f * 5.0f, 2.0f);
    for (const auto& s : line.samples) {
        EXPECT_NEAR(glm::length(s.tangent), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(s.tangent, s.right), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(s.up, s.right), 0.0f, 1e-4f);
        // An up vector with y above 0.9 leans less than about 26 degrees from the vertical.
        EXPECT_GT(s.up.y, 0.9f);
    }
    // The spline passes through the control points.
    EXPECT_NEAR(glm::length(splinePoint(r.track.points, 3.0f) - r.track.points[3].position), 0.0f, 1e-4f);
    // Distances wrap at the end of the loop: one metre past the full length is the same place as
    // one metre from the start.
    EXPECT_NEAR(sampleAt(line, line.length + 1.0f).distance, sampleAt(line, 1.0f).distance, 1e-4f);
}

TEST(Centerline, PositiveBankLiftsTheLeftEdge) {
    json doc = oval();
    for (auto& p : doc["points"]) p = {{"at", p}, {"bank", 10}};
    const auto r = parseTrack(doc, "oval.json");
    ASSERT_TRUE(r.ok());
    const Centerline line = sampleCenterline(r.track);
    // Every point has the same bank, so one sample can stand for the loop.
    const auto& s = line.samples.front();
    const Vec3 left = s.position - s.right * (s.width * 0.5f);
    const Vec3 right = s.position + s.right * (s.width * 0.5f);
    EXPECT_GT(left.y, right.y);
    // The edges differ by the width times the sine of the bank: 1.75 * 0.174 is about 0.30 m.
    EXPECT_NEAR(left.y - right.y, s.width * std::sin(glm::radians(10.0f)), 0.05f);
}

}  // namespace
}  // namespace tarmac::track

#include "track/track_meshes.hpp"

namespace tarmac::track {
namespace {

TEST(TrackMeshes, SurfacesWallsAndRunoffFollowTheStretches) {
    json doc = oval();
    doc["stretches"] = {{{"from", 3}, {"to", 6}, {"surface", "Sand"}, {"right", "open"}}};
    const auto r = parseTrack(doc, "oval.json");
    ASSERT_TRUE(r.ok());
    const auto line = sampleCenterline(r.track);
    const auto meshes = buildTrackMeshes(r.track, line);
    // Asphalt covers points 0 to 3 and 6 back round to 0. Split at the start of the loop, it would
    // count twice and give three pieces.
    ASSERT_EQ(meshes.road.size(), 2u);  // asphalt, then the sand stretch (the seam is joined)
    int sand = 0;
    for (const auto& piece : meshes.road) {
        EXPECT_TRUE(piece.mesh.valid());
        sand += piece.surface == "Sand";
        // Every road triangle faces up.
        for (std::size_t t = 0; t + 2 < piece.mesh.indices.size(); t += 3) {
            const Vec3 a = piece.mesh.vertices[piece.mesh.indices[t]].position;
            const Vec3 b = piece.mesh.vertices[piece.mesh.indices[t + 1]].position;
            const Vec3 c = piece.mesh.vertices[piece.mesh.indices[t + 2]].position;
            // Clockwise seen from the front: (b - a) x (c - a) points out of the front face.
            ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f);
        }
    }
    EXPECT_EQ(sand, 1);
    ASSERT_EQ(meshes.runoff.size(), 1u);  // only the open right side of the sand stretch
    EXPECT_EQ(meshes.runoff.front().surface, "Sand");
    EXPECT_FALSE(meshes.walls.indices.empty());
    // Strictly below the lowest point, since a ground at the same height would share a plane with
    // the flat road.
    EXPECT_LT(meshes.groundHeight, meshes.boundsMin.y);
}

}  // namespace
}  // namespace tarmac::track
