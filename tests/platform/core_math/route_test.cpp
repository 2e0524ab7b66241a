/*
 * Checks RoutePath, a closed route that turns a distance along its legs into a position and a
 * direction, either in straight lines or with a Catmull-Rom spline. Length is the sum of the
 * straight legs, including the one from the last waypoint back to the first, and distances wrap
 * around it in both directions. Expected values come from hand-worked points on the square, from
 * distances measured by waypointDistances on the uneven loop, or from the route itself at
 * equivalent distances. The later tests cover repeated, too few and non-finite waypoints.
 */
#include "platform/core/route.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace tarmac {
namespace {

constexpr float kTol = 1e-4f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// 10 x 10 square on the ground, driven (0,0) -> (10,0) -> (10,10) -> (0,10) -> back.
const std::vector<glm::vec3> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
// Irregular closed route with uneven segment lengths and some height.
const std::vector<glm::vec3> kLoop = {{0, 0, 0}, {30, 1, 5}, {45, 2, 25}, {20, 0, 40}, {-10, -1, 20}};

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

bool isFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The result of setWaypoints is dropped here; the test on non-finite waypoints calls it directly
// to check it.
RoutePath makeRoute(const std::vector<glm::vec3>& points, bool smooth) {
    RoutePath route;
    route.setWaypoints(points, smooth);
    return route;
}

// Cumulative distances measured here, independently of the route's own cache.
std::vector<float> waypointDistances(const std::vector<glm::vec3>& points) {
    std::vector<float> out;
    float total = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The total is stored before the leg is added, so the first entry is 0 and the closing
        // leg's end is never stored: the square gives 0, 10, 20, 30.
        out.push_back(total);
        // The modulo pairs the last waypoint with the first.
        total += glm::distance(points[i], points[(i + 1) % points.size()]);
    }
    return out;
}

TEST(RoutePath, LengthOfClosedPolyline) {
    EXPECT_FLOAT_EQ(makeRoute(kSquare, false).Length(), 40.0f);
    EXPECT_FLOAT_EQ(makeRoute(kSquare, true).Length(), 40.0f);  // smoothing does not change the measure
    // Open 3-4-5 triangle legs plus the closing leg back to the start.
    EXPECT_FLOAT_EQ(makeRoute({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, false).Length(), 12.0f);
}

TEST(RoutePath, SetWaypointsReplacesTheRoute) {
    RoutePath route = makeRoute(kSquare, false);
    route.setWaypoints({{0, 0, 0}, {5, 0, 0}}, true);
    // Five units there and five back on the closing leg.
    EXPECT_FLOAT_EQ(route.Length(), 10.0f);
    EXPECT_TRUE(route.smooth());
    EXPECT_EQ(route.waypoints().size(), 2u);
}

// Linear positions on the square at hand-computed distances, including wrapped ones.
struct LinearCase {
    std::string name;
    float dist;
    glm::vec3 expected;
};

class SquareLinear : public ::testing::TestWithParam<LinearCase> {};

TEST_P(SquareLinear, Position) {
    const RoutePath route = makeRoute(kSquare, false);
    // GetRoutePoint and Position are checked against the same value, so the two ways of asking
    // cannot drift apart.
    expectNear(route.GetRoutePoint(GetParam().dist).position, GetParam().expected);
    expectNear(route.Position(GetParam().dist), GetParam().expected);
}

// Distances are reduced to one lap of 40 first: -5 becomes 35, halfway down the closing leg; 135 -
// 3 * 40 = 15; -82.5 + 3 * 40 = 37.5. A distance that is not finite has no place on the lap and
// reads as the start.
INSTANTIATE_TEST_SUITE_P(Cases, SquareLinear,
                         ::testing::Values(LinearCase{"Start", 0.0f, {0, 0, 0}},
                                           LinearCase{"FirstMidpoint", 5.0f, {5, 0, 0}},
                                           LinearCase{"SecondMidpoint", 15.0f, {10, 0, 5}},
                                           LinearCase{"ClosingLeg", 37.5f, {0, 0, 2.5f}},
                                           LinearCase{"Corner", 20.0f, {10, 0, 10}},
                                           LinearCase{"ExactLength", 40.0f, {0, 0, 0}},
                                           LinearCase{"LengthPlusX", 45.0f, {5, 0, 0}},
                                           LinearCase{"NegativeX", -5.0f, {0, 0, 5}},
                                           LinearCase{"ThreeLengthsPlusX", 135.0f, {10, 0, 5}},
                                           LinearCase{"MinusTwoLengthsMinusX", -82.5f, {0, 0, 2.5f}},
                                           LinearCase{"NaNIsStart", kNaN, {0, 0, 0}},
                                           LinearCase{"InfinityIsStart", kInf, {0, 0, 0}},
                                           LinearCase{"MinusInfinityIsStart", -kInf, {0, 0, 0}}),
                         [](const auto& info) { return info.param.name; });

// Wrapping must hold for both interpolations, on a route with uneven segments.
class Wrap : public ::testing::TestWithParam<bool> {};

TEST_P(Wrap, EquivalentDistancesGiveTheSamePoint) {
    const RoutePath route = makeRoute(kLoop, GetParam());
    const float length = route.Length();
    // These fall on the start and on the first, second and fourth legs of the loop.
    for (const float x : {0.0f, 3.5f, 41.0f, length * 0.77f}) {
        const RoutePoint base = route.GetRoutePoint(x);
        // One lap ahead, one back, three ahead and two back.
        for (const float dist : {length + x, x - length, 3.0f * length + x, -2.0f * length + x}) {
            const RoutePoint other = route.GetRoutePoint(dist);
            expectNear(other.position, base.position, 1e-3f);
            // The direction comes from two positions a short look-ahead apart, so a small error in
            // position weighs more in it; hence the wider tolerance.
            expectNear(other.direction, base.direction, 1e-2f);
        }
    }
}

TEST_P(Wrap, ExactLengthEqualsStart) {
    const RoutePath route = makeRoute(kLoop, GetParam());
    const RoutePoint atLength = route.GetRoutePoint(route.Length());
    const RoutePoint atStart = route.GetRoutePoint(0.0f);
    expectNear(atLength.position, atStart.position);
    expectNear(atLength.direction, atStart.direction);
    // Ties both results to the real first waypoint; without it, two equally wrong points would
    // pass.
    expectNear(atStart.position, kLoop.front());
}

TEST_P(Wrap, NegativeDistanceCountsBackFromTheEnd) {
    const RoutePath route = makeRoute(kLoop, GetParam());
    // Both sides mean the same place, two units before the end of the closing leg.
    expectNear(route.Position(-2.0f), route.Position(route.Length() - 2.0f), 1e-3f);
    // A hair behind the start is still next to the start, not at the far end of the first leg.
    EXPECT_LT(glm::distance(route.Position(-1e-3f), kLoop.front()), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Interpolations, Wrap, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Smooth" : "Linear"; });

TEST(RoutePath, LinearInterpolatesByDistanceOnUnevenSegments) {
    const RoutePath route = makeRoute(kLoop, false);
    const std::vector<float> at = waypointDistances(kLoop);
    for (std::size_t i = 0; i < kLoop.size(); ++i) {
        const glm::vec3& a = kLoop[i];
        const glm::vec3& b = kLoop[(i + 1) % kLoop.size()];
        const float span = glm::distance(a, b);
        // Checking the quarter as well as the middle catches a mix-up of a leg's two ends, which
        // the middle alone would not show.
        expectNear(route.Position(at[i] + 0.5f * span), 0.5f * (a + b), 1e-3f);
        expectNear(route.Position(at[i] + 0.25f * span), a + 0.25f * (b - a), 1e-3f);
    }
}

TEST(RoutePath, CatmullRomPassesThroughEveryWaypoint) {
    for (const auto* points : {&kSquare, &kLoop}) {
        const RoutePath route = makeRoute(*points, true);
        const std::vector<float> at = waypointDistances(*points);
        // The distances are sums of rounded leg lengths, so they may miss the route's own corner
        // by a hair; the tolerance is wider for that.
        for (std::size_t i = 0; i < points->size(); ++i) expectNear(route.Position(at[i]), (*points)[i], 1e-3f);
    }
}

TEST(RoutePath, CatmullRomBulgesOffTheStraightLine) {
    // Worked out for the points below: the middle has x = (90 - 10) / 16 = 5 and z = (-10 - 10) /
    // 16 = -1.25; the quarter has x = (2.5 + 1.875 - 0.3125) / 2 = 2.03125 and z = (-2.5 + 0.625)
    // / 2 = -0.9375.
    const RoutePath smooth = makeRoute(kSquare, true);
    const RoutePath linear = makeRoute(kSquare, false);
    // Middle of the first side: (-p0 + 9 p1 + 9 p2 - p3) / 16 with p0 = (0,0,10), p1 = (0,0,0),
    // p2 = (10,0,0), p3 = (10,0,10): the spline swings outward, away from the square's inside.
    expectNear(smooth.Position(5.0f), {5.0f, 0.0f, -1.25f});
    expectNear(linear.Position(5.0f), {5.0f, 0.0f, 0.0f});
    // The segment parameter is the fraction of the side's length: 2.5 of 10 is s = 0.25, where
    // the same spline gives x = (10 s + 30 s^2 - 20 s^3) / 2 and z = (-10 s + 10 s^2) / 2.
    expectNear(smooth.Position(2.5f), {2.03125f, 0.0f, -0.9375f});
}

TEST(RoutePath, DirectionIsUnitAndAlongTheRoute) {
    const RoutePath linear = makeRoute(kSquare, false);
    expectNear(linear.GetRoutePoint(5.0f).direction, {1, 0, 0});
    expectNear(linear.GetRoutePoint(15.0f).direction, {0, 0, 1});
    expectNear(linear.GetRoutePoint(25.0f).direction, {-1, 0, 0});
    expectNear(linear.GetRoutePoint(-5.0f).direction, {0, 0, -1});
    // Across the end of the route: from (0,0,0.05) on the closing leg to (0.05,0,0).
    const float h = std::sqrt(0.5f);
    // The step between those two points is (0.05, 0, -0.05), which normalised gives the square
    // root of 0.5 on both axes.
    expectNear(linear.GetRoutePoint(39.95f).direction, {h, 0, -h}, 1e-3f);

    for (const bool smooth : {false, true}) {
        const RoutePath route = makeRoute(kLoop, smooth);
        const std::vector<float> at = waypointDistances(kLoop);
        for (std::size_t i = 0; i < kLoop.size(); ++i) {
            const glm::vec3 along = glm::normalize(kLoop[(i + 1) % kLoop.size()] - kLoop[i]);
            const float span = glm::distance(kLoop[i], kLoop[(i + 1) % kLoop.size()]);
            const RoutePoint p = route.GetRoutePoint(at[i] + 0.5f * span);
            EXPECT_NEAR(glm::length(p.direction), 1.0f, 1e-5f);
            // A dot product above 0.9 allows about 25 degrees between the heading and the straight
            // leg, which leaves room for the spline's bend yet rules out a reversed or sideways
            // direction.
            EXPECT_GT(glm::dot(p.direction, along), 0.9f) << "segment " << i << " smooth " << smooth;
        }
    }
}

TEST(RoutePath, DirectionLooksAheadByAFixedDistance) {
    // Dense waypoints put many segments inside the look-ahead distance.
    std::vector<glm::vec3> dense;
    // Lays 41 points on the parabola z = 2x^2, with x from 0 to 0.4. Neighbours are less than 0.02
    // apart, so a direction taken from the current leg alone would differ from the one expected.
    for (int i = 0; i <= 40; ++i) {
        const float x = 0.01f * static_cast<float>(i);
        dense.emplace_back(x, 0.0f, 2.0f * x * x);
    }
    // A far last point gives the route two long legs back to its start, next to the many tiny
    // ones.
    dense.emplace_back(0.0f, 0.0f, 3.0f);
    // The braced list in the loop below needs pointers of one type, and the address of the
    // non-const vector would have another.
    const std::vector<glm::vec3>& denseRoute = dense;
    for (const auto* points : {&kLoop, &kSquare, &denseRoute}) {
        for (const bool smooth : {false, true}) {
            const RoutePath route = makeRoute(*points, smooth);
            const float length = route.Length();
            // The small distances fall among the dense points, and the last two lie so near the
            // end that the look-ahead crosses the seam. On the dense route 17 is more than a whole
            // lap and wraps.
            for (const float d : {0.0f, 0.013f, 0.2f, 0.37f, 17.0f, length - 0.05f, length - 0.001f}) {
                const glm::vec3 expected =
                    glm::normalize(route.Position(d + RoutePath::kDirectionLookAhead) - route.Position(d));
                expectNear(route.GetRoutePoint(d).direction, expected, 1e-4f);
            }
        }
    }
}

// Degenerate routes: nothing may divide by zero or produce NaN.
struct DegenerateCase {
    std::string name;
    std::vector<glm::vec3> points;
    // The expected Length, with the closing leg counted: two waypoints 5 apart give 10.
    float length;
    glm::vec3 start;  // position at distance 0
};

class Degenerate : public ::testing::TestWithParam<std::tuple<DegenerateCase, bool>> {};

TEST_P(Degenerate, StaysFinite) {
    const auto& [c, smooth] = GetParam();
    const RoutePath route = makeRoute(c.points, smooth);
    EXPECT_FLOAT_EQ(route.Length(), c.length);
    // Besides ordinary distances the list has a negative one, one of very many laps, and two that
    // are not finite.
    for (const float dist : {0.0f, 0.05f, 1.0f, 2.5f, 7.3f, 10.0f, -3.0f, 1e9f, kNaN, kInf}) {
        const RoutePoint p = route.GetRoutePoint(dist);
        EXPECT_TRUE(isFinite(p.position)) << "dist " << dist;
        EXPECT_TRUE(isFinite(p.direction)) << "dist " << dist;
        const float dirLength = glm::length(p.direction);
        // A direction is either exactly zero, when there is no way to go, or of unit length;
        // anything between would be a failed normalisation.
        EXPECT_TRUE(dirLength == 0.0f || std::abs(dirLength - 1.0f) < 1e-5f) << "dist " << dist;
    }
    expectNear(route.GetRoutePoint(0.0f).position, c.start);
    // This holds for no waypoint, a single one, or several in the same place. With none, the start
    // is the origin.
    if (c.length == 0.0f) {
        // Nowhere to go: every distance is the start, with no direction.
        expectNear(route.GetRoutePoint(3.0f).position, c.start);
        expectNear(route.GetRoutePoint(3.0f).direction, glm::vec3(0.0f));
    }
}

// Combine runs each case in both modes, since a spline can fail on repeated points where straight
// lines do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, Degenerate,
    ::testing::Combine(
        ::testing::Values(DegenerateCase{"Empty", {}, 0.0f, {0, 0, 0}},
                          DegenerateCase{"OneWaypoint", {{3, 1, 2}}, 0.0f, {3, 1, 2}},
                          DegenerateCase{"AllTheSame", {{3, 1, 2}, {3, 1, 2}, {3, 1, 2}}, 0.0f, {3, 1, 2}},
                          DegenerateCase{"TwoWaypoints", {{0, 0, 0}, {5, 0, 0}}, 10.0f, {0, 0, 0}},
                          DegenerateCase{"DuplicateConsecutive",
                                         {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 10}},
                                         40.0f,
                                         {0, 0, 0}},
                          DegenerateCase{"DuplicateAcrossTheSeam", {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}, 20.0f, {0, 0, 0}}),
        ::testing::Bool()),
    [](const auto& info) {
        // Joins the case and the mode, as in "EmptySmooth", which keeps the two runs of a case
        // apart.
        return std::get<0>(info.param).name + (std::get<1>(info.param) ? "Smooth" : "Linear");
    });

TEST(RoutePath, TwoWaypointsGoThereAndBack) {
    const RoutePath route = makeRoute({{0, 0, 0}, {5, 0, 0}}, false);
    expectNear(route.Position(2.5f), {2.5f, 0, 0});
    // 7.5 is 2.5 past the turn at 5, so the same point is met on the way back, with the opposite
    // direction.
    expectNear(route.Position(7.5f), {2.5f, 0, 0});
    expectNear(route.GetRoutePoint(2.5f).direction, {1, 0, 0});
    expectNear(route.GetRoutePoint(7.5f).direction, {-1, 0, 0});
}

TEST(RoutePath, DuplicateWaypointsDoNotChangeTheLinearRoute) {
    const RoutePath plain = makeRoute(kSquare, false);
    // The same square with its second and last corners repeated, which adds two legs of length
    // zero.
    const RoutePath doubled =
        makeRoute({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 10}}, false);
    // Steps of 1.7 go once around and land on no corner but the start; the repeated corner is
    // checked separately below.
    for (float d = 0.0f; d < 40.0f; d += 1.7f) {
        expectNear(doubled.GetRoutePoint(d).position, plain.GetRoutePoint(d).position);
        expectNear(doubled.GetRoutePoint(d).direction, plain.GetRoutePoint(d).direction);
    }
    // At the duplicated corner itself the route is at the corner, heading along the next side.
    expectNear(doubled.GetRoutePoint(10.0f).position, {10, 0, 0});
    // The leg of length zero that begins at this corner has no direction of its own, so the
    // heading must come from the leg after it.
    expectNear(doubled.GetRoutePoint(10.0f).direction, {0, 0, 1});
}

TEST(RoutePath, NonFiniteWaypointsAreLeftOut) {
    RoutePath route;
    // The false result reports that something was dropped, yet the route is still set from the two
    // finite points, 10 apart, which gives a length of 20 there and back.
    EXPECT_FALSE(route.setWaypoints({{0, 0, 0}, {kNaN, 0, 0}, {10, 0, 0}, {5, kInf, 0}}, false));
    EXPECT_EQ(route.waypoints().size(), 2u);
    EXPECT_FLOAT_EQ(route.Length(), 20.0f);
    EXPECT_TRUE(isFinite(route.GetRoutePoint(3.0f).position));
    // With nothing to drop the result is true, and the earlier refusal does not linger in the
    // object.
    EXPECT_TRUE(route.setWaypoints(kSquare, false));
}

}  // namespace
}  // namespace tarmac
