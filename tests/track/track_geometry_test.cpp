#include <gtest/gtest.h>

#include "track/track_geometry.hpp"
#include "track/track_meshes.hpp"
#include "track_fixture.hpp"

namespace tarmac::track {
namespace {

using nlohmann::json;
using test::oval;
using test::QuietLog;

TEST(Centerline, ClosedLoopWithOrthonormalFrames) {
    QuietLog q;
    const auto track = q.read(oval());
    ASSERT_TRUE(track) << q.errors();
    const Centerline line = sampleCenterline(*track);
    // Perimeter of the oval: two straights and a full circle.
    EXPECT_NEAR(line.length, 25.0f + 2.0f * 3.14159f * 5.0f, 2.0f);
    for (const auto& s : line.samples) {
        EXPECT_NEAR(glm::length(s.tangent), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(s.tangent, s.right), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(s.up, s.right), 0.0f, 1e-4f);
        EXPECT_GT(s.up.y, 0.9f);
    }
    // The spline passes through the control points.
    EXPECT_NEAR(glm::length(splinePoint(track->points, 3.0f) - track->points[3].position), 0.0f, 1e-4f);
    EXPECT_NEAR(sampleAt(line, line.length + 1.0f).distance, sampleAt(line, 1.0f).distance, 1e-4f);
}

TEST(Centerline, PositiveBankLiftsTheLeftEdge) {
    json doc = oval();
    for (auto& p : doc["points"]) p = {{"at", p}, {"bank", 10}};
    QuietLog q;
    const auto track = q.read(doc);
    ASSERT_TRUE(track) << q.errors();
    const Centerline line = sampleCenterline(*track);
    const auto& s = line.samples.front();
    const Vec3 left = s.position - s.right * (s.width * 0.5f);
    const Vec3 right = s.position + s.right * (s.width * 0.5f);
    EXPECT_GT(left.y, right.y);
    EXPECT_NEAR(left.y - right.y, s.width * std::sin(glm::radians(10.0f)), 0.05f);
}

TEST(Centerline, ASpanTooLongForAnyTrackIsCutToABoundedNumberOfSamples) {
    // Not a track the reader lets through (it bounds the coordinates); built in code, the
    // samples stay bounded and the step count defined.
    TrackDescription t;
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(1e38f, 0, 0), Vec3(1e38f, 0, 1e38f), Vec3(0, 0, 1e38f)})
        t.points.push_back(ControlPoint{p, 2.5f, 0});
    const Centerline line = sampleCenterline(t, 0.25f);
    EXPECT_LE(line.samples.size(), 4u << 16);
}

TEST(TrackMeshes, SurfacesWallsAndRunoffFollowTheStretches) {
    json doc = oval();
    doc["stretches"] = {{{"from", 3}, {"to", 6}, {"surface", "Sand"}, {"right", "open"}}};
    QuietLog q;
    const auto track = q.read(doc);
    ASSERT_TRUE(track) << q.errors();
    const auto line = sampleCenterline(*track);
    const auto meshes = buildTrackMeshes(*track, line);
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
    EXPECT_LT(meshes.groundHeight, meshes.boundsMin.y);
}

}  // namespace
}  // namespace tarmac::track
