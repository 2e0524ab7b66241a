// The track pictures the menu shows, drawn from a track description: the road in its
// surfaces' colours on the track's ground, and the chequered start line across it.
#include "track/track_picture.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "track/track_meshes.hpp"

namespace tarmac::track {
namespace {

// An ellipse 40 m by 20 m round the origin, sand on its left side, starting at its top.
TrackDescription ellipse() {
    TrackDescription t;
    t.name = "Ellipse";
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 0.785398f;
        t.points.push_back({{20 * std::cos(a), 0, 10 * std::sin(a)}, 3.0f, 0});
    }
    t.stretches.push_back({3, 6, "Sand"});
    t.startOffset = 24.2f;  // a quarter of the lap: the top of the picture
    t.look.ground = {0.2f, 0.5f, 0.2f, 1};
    return t;
}

int pixelsNear(const TrackPicture& p, int x0, int y0, int x1, int y1, Color c, float tolerance) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += glm::length(Vec3(p.pixel(x, y)) - Vec3(c)) <= tolerance;
    return n;
}

TEST(TrackPicture, TheMapShowsTheRoadOnItsGroundInItsSurfacesColours) {
    const TrackPicture map = drawTrackMap(ellipse(), 200, 120);
    ASSERT_EQ(map.width, 200);
    ASSERT_EQ(map.height, 120);
    ASSERT_EQ(map.rgba.size(), 200u * 120u * 4u);
    const Color ground = ellipse().look.ground;
    EXPECT_EQ(pixelsNear(map, 90, 55, 110, 65, ground, 0.02f), 200) << "inside the loop: the ground";
    EXPECT_EQ(pixelsNear(map, 0, 0, 6, 6, ground, 0.02f), 36) << "round the map: the ground";
    // Along the middle row: asphalt on the right of the loop, sand on its left.
    EXPECT_GT(pixelsNear(map, 150, 57, 200, 63, surfaceColor("Asphalt"), 0.05f), 20);
    EXPECT_EQ(pixelsNear(map, 150, 57, 200, 63, surfaceColor("Sand"), 0.05f), 0);
    EXPECT_GT(pixelsNear(map, 0, 57, 50, 63, surfaceColor("Sand"), 0.05f), 20);
    EXPECT_EQ(pixelsNear(map, 0, 57, 50, 63, surfaceColor("Asphalt"), 0.05f), 0);
}

TEST(TrackPicture, TheStartLineIsChequeredAcrossTheRoadAtTheStart) {
    const TrackPicture map = drawTrackMap(ellipse(), 200, 120);
    const Color black{0.08f, 0.08f, 0.08f, 1}, white{1, 1, 1, 1};
    EXPECT_GT(pixelsNear(map, 88, 5, 112, 40, black, 0.12f), 4) << "dark squares at the top";
    EXPECT_GT(pixelsNear(map, 88, 5, 112, 40, white, 0.12f), 4) << "light squares at the top";
    EXPECT_EQ(pixelsNear(map, 88, 80, 112, 115, black, 0.12f), 0) << "none at the bottom";
}

TEST(TrackPicture, TheBackdropKeepsTheLeftFreeAndFadesTheSkyIntoTheGround) {
    TrackDescription track = ellipse();
    track.look.skyTop = {0.2f, 0.4f, 0.9f, 1};
    const TrackPicture back = drawTrackBackdrop(track, 320, 180);
    ASSERT_EQ(back.width, 320);
    const Color top = back.pixel(10, 0), bottom = back.pixel(10, 179);
    EXPECT_GT(top.z, bottom.z) << "blue sky above";
    EXPECT_LT(glm::length(Vec3(back.pixel(10, 90)) - Vec3(back.pixel(100, 90))), 0.02f) << "no road on the left";
    EXPECT_GT(pixelsNear(back, 300, 85, 320, 95, Color(0), 1.0f), 0);
}

TEST(TrackPicture, ATrackTooSmallToDrawGivesItsGroundAlone) {
    TrackDescription empty;
    empty.look.ground = {0.5f, 0.4f, 0.3f, 1};
    const TrackPicture map = drawTrackMap(empty, 16, 10);
    EXPECT_EQ(pixelsNear(map, 0, 0, 16, 10, empty.look.ground, 0.02f), 160);
}

}  // namespace
}  // namespace tarmac::track
