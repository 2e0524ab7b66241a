// The path target: it waits 1.45 ahead of the progress point, the progress creeps after the
// car and never goes back, and each crossing of the route's end counts one route lap.
#include "ai_fixture.hpp"
#include "race/lap_counter.hpp"

namespace tarmac::ai_test {
namespace {

// Counts the lap counter notices of the real follower.
class WatchedPathFollow : public CarPathFollow {
    TARMAC_COMPONENT(WatchedPathFollow)
    int notices = 0;

protected:
    void tellLapCounter() override {
        ++notices;
        CarPathFollow::tellLapCounter();
    }
};

class PathFollowTest : public AiTest {
protected:
    WaypointCircuit& circuit = squareRoute();
    StandInCar player = car(1, {0, 0, -3}, {.cpu = false});
    WatchedPathFollow& follow = player.object->add<WatchedPathFollow>();

    void placeCar(Vec3 position) { player.object->transform().setPosition(position); }
};

TEST_F(PathFollowTest, FindsItsTargetRouteAndItself) {
    engine.frame();
    EXPECT_EQ(follow.target.get(), player.target);
    EXPECT_EQ(follow.Track.get(), &circuit);
    EXPECT_TRUE(follow.pathExist);
    EXPECT_EQ(follow.carPathFollow.get(), &follow);
    EXPECT_FALSE(follow.sLapCounter) << "no StartLine_lapCounter in this scene";
}

TEST_F(PathFollowTest, ProgressCreepsHalfTheGapPerFrameAfterACarAhead) {
    placeCar({0, 0, 10});
    engine.frame();
    EXPECT_FLOAT_EQ(follow.progressDistance, 5);
    engine.frame();
    EXPECT_FLOAT_EQ(follow.progressDistance, 7.5f);
    // The target is placed before the progress moves: 1.45 ahead of the last frame's point.
    EXPECT_NEAR(player.target->transform().position().z, 5 + CarPathFollow::kTargetLead, 1e-5f);
    engine.runFrames(40);
    EXPECT_NEAR(follow.progressDistance, 10, 1e-3f);
    EXPECT_LE(follow.progressDistance, 10) << "the progress never passes the car";
}

TEST_F(PathFollowTest, CarDrivingBackwardsLeavesTheProgressPointWhereItIs) {
    placeCar({0, 0, 8});
    engine.runFrames(60);
    const float reached = follow.progressDistance;
    ASSERT_GT(reached, 7.9f);
    for (int i = 1; i <= 50; ++i) {
        placeCar({0, 0, 8 - 0.2f * static_cast<float>(i)});
        engine.frame();
        EXPECT_EQ(follow.progressDistance, reached) << "frame " << i;
    }
    const Transform& t = player.target->transform();
    EXPECT_NEAR(t.position().z, reached + CarPathFollow::kTargetLead, 1e-4f);
    EXPECT_NEAR(glm::dot(t.forward(), Vec3(0, 0, 1)), 1, 1e-5f) << "the target faces along the route";
    EXPECT_NEAR(follow.progressPoint.position.z, reached, 1e-4f);
    EXPECT_EQ(follow.iLapCounter, 1);
}

TEST_F(PathFollowTest, TargetTurnsWithTheRouteAfterACorner) {
    // Half way along the second side, which runs along +x.
    follow.progressDistance = 60;
    placeCar({20, 0, 38});  // beside the route, behind nothing: no progress
    engine.frame();
    const Transform& t = player.target->transform();
    EXPECT_NEAR(t.position().x, 20 + CarPathFollow::kTargetLead, 1e-4f);
    EXPECT_NEAR(t.position().z, 40, 1e-4f);
    EXPECT_NEAR(glm::dot(t.forward(), Vec3(1, 0, 0)), 1, 1e-5f);
}

struct WrapCase {
    const char* name;
    float progress;   // progressDistance before the frame
    Vec3 carAt;       // where the car stands during the frame
    int laps;         // iLapCounter after it
    float remainder;  // progressDistance after it
};

class PathWrapTest : public PathFollowTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(PathWrapTest, WrapsOnlyWhenTheRatioExceedsOne) {
    const WrapCase& c = GetParam();
    follow.progressDistance = c.progress;
    placeCar(c.carAt);
    engine.frame();
    EXPECT_EQ(follow.iLapCounter, c.laps);
    EXPECT_NEAR(follow.progressDistance, c.remainder, 1e-3f);
    EXPECT_EQ(follow.notices, 0) << "no lap counter on this track: nobody is told";
}

// The last side runs from (40, 0, 0) back to the origin. A car just past the start pulls a
// progress point at 159 (1, 0, 0) forward by half the gap sqrt(5).
INSTANTIATE_TEST_SUITE_P(
    Cases, PathWrapTest,
    ::testing::Values(WrapCase{"ExactLengthDoesNotWrap", 160, {0, 0, -1}, 1, 160},
                      WrapCase{"JustBelowDoesNotWrap", 159.9f, {1, 0, 1}, 1, 159.9f},
                      WrapCase{"CrossingTheEndWrapsToTheRemainder", 159, {0, 0, 2}, 2, 159 + std::sqrt(5.0f) / 2 - 160},
                      WrapCase{"FarBeyondWrapsOnceAFrame", 330, {0, 0, -1}, 2, 10}),
    [](const auto& info) { return std::string(info.param.name); });

class PathWrapWithLapCounterTest : public PathFollowTest {
protected:
    SceneObject& line = scene().create("StartLine_lapCounter");
    LapCounter& counter = line.add<LapCounter>();
};

TEST_F(PathWrapWithLapCounterTest, CrossingTheEndTellsTheLapCounterOnce) {
    engine.frame();
    ASSERT_EQ(follow.sLapCounter.get(), &counter);
    follow.progressDistance = 159;
    placeCar({0, 0, 2});
    engine.frame();
    EXPECT_EQ(follow.iLapCounter, 2);
    EXPECT_EQ(follow.notices, 1);
    EXPECT_NEAR(follow.progressDistance, std::sqrt(5.0f) / 2 - 1, 1e-3f);
    engine.runFrames(20);
    EXPECT_EQ(follow.iLapCounter, 2);
    EXPECT_EQ(follow.notices, 1);
}

TEST_F(PathWrapWithLapCounterTest, ALapDrivenRoundTheSquareCountsOneLap) {
    // The car runs round the route a little ahead of its progress point.
    const float speed = 0.5f;  // route units per frame
    float driven = 0;
    while (driven < 165) {
        driven += speed;
        placeCar(circuit.GetRoutePoint(driven).position);
        engine.frame();
    }
    EXPECT_EQ(follow.iLapCounter, 2);
    EXPECT_EQ(follow.notices, 1);
    EXPECT_GT(follow.progressDistance, 0);
    EXPECT_LT(follow.progressDistance, 5.5f);
}

TEST_F(PathFollowTest, NewNumberFindsItsNewTarget) {
    engine.frame();
    SceneObject& other = scene().create("P3_Target");
    player.controller->playerNumber = 3;
    follow.MultiplayerUpdateCarFollowtarget();
    EXPECT_EQ(follow.target.get(), &other);
}

// Scenes missing a partner: the path step does nothing.
class PathWithoutPartnersTest : public AiTest {};

TEST_F(PathWithoutPartnersTest, EmptyRouteOrMissingTargetLeavesEverythingInPlace) {
    struct Case {
        const char* name;
        bool routeWithWaypoints;
        bool routeObject;
        bool targetObject;
    };
    for (const Case& c : {Case{"empty route", false, true, true}, Case{"no Track_Path", false, false, true},
                          Case{"no target", true, true, false}}) {
        SCOPED_TRACE(c.name);
        Engine local{EngineOptions{.fixedFrameDuration = kStep, .seed = 1, .logToStderr = false}};
        Scene& s = local.scene();
        if (c.routeObject) {
            SceneObject& path = s.create("Track_Path");
            if (c.routeWithWaypoints)
                for (float z : {0.0f, 40.0f, 80.0f}) s.create("W", &path).transform().setPosition({0, 0, z});
            path.add<WaypointCircuit>();
        }
        SceneObject* target = c.targetObject ? &s.create("P1_Target") : nullptr;
        if (target) target->transform().setPosition({5, 5, 5});
        SceneObject& carObject = s.create("Car1");
        carObject.transform().setPosition({0, 0, 10});
        carObject.add<CarController>().playerNumber = 1;
        auto& follow = carObject.add<CarPathFollow>();
        local.runFrames(5);
        EXPECT_EQ(follow.progressDistance, 0);
        EXPECT_EQ(follow.iLapCounter, 1);
        EXPECT_EQ(follow.pathExist, c.routeWithWaypoints);
        if (target) {
            EXPECT_EQ(target->transform().position(), Vec3(5, 5, 5));
        }
    }
}

}  // namespace
}  // namespace tarmac::ai_test
