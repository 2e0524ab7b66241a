// Player 1 at the keyboard (throttle held, full-lock key taps towards the path target) races
// a lap of every listed track against three CPU cars, each track with another car kind under
// the player. In the first seconds after "GO!" no CPU car touches the player's car, and all
// lap long the player's heading stays within a right angle of the road's direction.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/core.hpp"
#include "platform/core/waypoint_circuit.hpp"
#include "platform/data/scene_list.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/rigidbody.hpp"
#include "race/game_manager.hpp"
#include "track/track_generator.hpp"
#include "vehicle/car_controller.hpp"
#include "feel/key_tapper.hpp"
#include "whole_race/whole_race_world.hpp"

namespace tarmac::whole_race_test {
namespace {

constexpr float kStartWindow = 5.0f;      // seconds after "GO!" in which no CPU car may touch
constexpr float kWorstHeading = 90.0f;    // degrees off the road's direction
constexpr float kSampleSpacing = 0.5f;    // metres between the road samples
constexpr int kCarKinds = 6;
// A held drift keeps the heading this close to the path over the ground; a spin passes it.
constexpr float kDriftSlip = 60.0f;

std::vector<std::string> listedTracks() {
    Log log{64, false};
    return track::trackScenes(SceneList::load(test::sourceContentDir() / "build.json", "build.json", log));
}

// Counts the CPU cars that run into the car it sits on while the start window is open.
class StartContacts : public Component {
    TARMAC_COMPONENT(StartContacts)
    const float* sinceGo = nullptr;
    int contacts = 0;

    void OnCollisionEnter(const Collision& collision) override {
        if (!sinceGo || *sinceGo < 0 || *sinceGo > kStartWindow || !collision.object) return;
        if (collision.object->compareTag("Car")) ++contacts;
    }
};

// Player 1's heading against the road, once per physics step from "GO!" to the car's lap.
class HeadingWatch : public Component {
    TARMAC_COMPONENT(HeadingWatch)
    float sinceGo = -1;  // negative until "GO!"
    float worst = 0;     // degrees
    Ref<StartContacts> contacts;

    void FixedUpdate() override {
        auto* gm = Game_Manager::instance.get();
        CarController* car = gm && gm->b_initDone && !gm->list_Cars.empty() ? gm->list_Cars[0].get() : nullptr;
        if (!car) return;
        if (!contacts) {
            auto& c = car->object().add<StartContacts>();
            c.sinceGo = &sinceGo;
            contacts = &c;
            sampleRoad();
        }
        if (car->b_CountdownActivate || car->raceIsFinished || samples_.empty()) return;
        sinceGo = std::max(sinceGo, 0.0f) + time().deltaTime;
        if (car->b_CarIsRespawning) return;  // the respawn puts the car back on the road
        const Vec3 at = car->transform().position();
        const Vec3 road = samples_[nearest(at)].direction;
        const Vec3 heading = car->transform().forward();
        const Vec2 a(heading.x, heading.z), b(road.x, road.z);
        const float n = glm::length(a) * glm::length(b);
        if (n < 1e-6f) return;
        const float e = glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / n, -1.0f, 1.0f)));
        worst = std::max(worst, e);
    }

private:
    void sampleRoad() {
        auto path = scene().find("Track_Path");
        const auto* circuit = path ? path->get<WaypointCircuit>() : nullptr;
        if (!circuit) return;
        for (float d = 0; d < circuit->Length(); d += kSampleSpacing) samples_.push_back(circuit->GetRoutePoint(d));
    }
    // The road sample nearest the car, searched near the last one first so that a crossing
    // road does not take over; the whole road after a jump (a respawn, the first step).
    std::size_t nearest(Vec3 at) {
        const auto n = static_cast<long>(samples_.size());
        auto search = [&](long from, long to) {
            float best = std::numeric_limits<float>::max();
            long index = last_;
            for (long i = from; i <= to; ++i) {
                const long k = ((i % n) + n) % n;
                const float d = glm::length(samples_[static_cast<std::size_t>(k)].position - at);
                if (d < best) best = d, index = k;
            }
            return std::pair{index, best};
        };
        auto [index, distance] = search(last_ - 20, last_ + 20);
        if (distance > 3.0f) std::tie(index, distance) = search(0, n - 1);
        last_ = index;
        return static_cast<std::size_t>(index);
    }

    std::vector<RoutePoint> samples_;
    long last_ = 0;
};

class KeyboardLap : public ::testing::TestWithParam<std::size_t> {};

TEST_P(KeyboardLap, TheStartLeavesRoomAndTheCarKeepsToTheRoad) {
    const std::size_t index = GetParam();
    const std::string track = listedTracks().at(index);
    WholeRace world(index + 1);
    app::RaceOptions options = raceOptions(track, 1, false);
    options.cars = {static_cast<int>(index % kCarKinds), 1, 2, 3};
    options.laps = 1;
    options.timeLimit = kLapBound * 2;
    Ref<KeyTapper> driver;
    Ref<HeadingWatch> watch;
    const auto addPlayer = [&](Engine& engine) {
        auto& d = engine.scene().create("KeyTapper").add<KeyTapper>();
        d.keys = world.game.scripted;
        driver = &d;
        watch = &engine.scene().create("HeadingWatch").add<HeadingWatch>();
    };
    ASSERT_TRUE(world.race(options, addPlayer)) << world.errors();
    ASSERT_TRUE(driver && driver->driving() && watch && watch->contacts);
    const app::RaceResult& r = world.result;
    ASSERT_FALSE(r.cars.empty());
    std::printf("%s (%s): worst heading %.1f deg, start contacts %d, lap %.2f s, respawns %d, taps %d\n", track.c_str(),
                r.cars[0].name.c_str(), watch->worst, watch->contacts->contacts, r.cars[0].time, r.cars[0].respawns,
                driver->taps);
    EXPECT_GE(watch->sinceGo, kStartWindow) << "the race ended before the start window closed";
    EXPECT_EQ(watch->contacts->contacts, 0);
    EXPECT_LT(watch->worst, kWorstHeading);
    EXPECT_TRUE(r.cars[0].finished) << board(r);
    EXPECT_EQ(world.errors(), "");
}

INSTANTIATE_TEST_SUITE_P(ListedTracks, KeyboardLap, ::testing::Range<std::size_t>(0, listedTracks().size()),
                         [](const auto& info) { return listedTracks().at(info.param); });

// Full lock on the right key, held from racing speed on the first straight: the slide it
// starts stays a drift (the heading within kDriftSlip of the path over the ground) while the
// body turns, on every car kind.
class FullLockWatch : public Component {
    TARMAC_COMPONENT(FullLockWatch)
    ScriptedInput* keys = nullptr;
    float lockAt = 3.0f, lockFor = 1.0f;  // seconds after "GO!"
    float worstSlip = 0, turned = 0, speedAtLock = 0;

    void FixedUpdate() override {
        auto* gm = Game_Manager::instance.get();
        CarController* car = gm && gm->b_initDone && !gm->list_Cars.empty() ? gm->list_Cars[0].get() : nullptr;
        if (!car || !keys) return;
        if (!started_) {
            keys->press(keyName(car->key_Up));
            started_ = true;
        }
        if (car->b_CountdownActivate) return;
        sinceGo_ += time().deltaTime;
        const float heading = car->transform().eulerAngles().y;
        if (sinceGo_ >= lockAt && !locked_) {
            keys->press(keyName(car->key_Right));
            locked_ = true;
            speedAtLock = glm::length(car->rb->velocity());
            lastHeading_ = heading;
        }
        if (!locked_ || sinceGo_ > lockAt + lockFor) return;
        turned += std::fabs(headingChange(lastHeading_, heading));
        lastHeading_ = heading;
        const Vec3 v = car->rb->velocity(), f = car->transform().forward();
        const Vec2 a(v.x, v.z), b(f.x, f.z);
        if (glm::length(a) > 0.5f)
            worstSlip = std::max(worstSlip, glm::degrees(std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f))));
    }

private:
    // The signed change between two headings in degrees, the shorter way round.
    static float headingChange(float from, float to) {
        float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
        return d;
    }
    bool started_ = false, locked_ = false;
    float sinceGo_ = 0, lastHeading_ = 0;
};

class FullLock : public ::testing::TestWithParam<int> {};

TEST_P(FullLock, AtRacingSpeedDriftsAndDoesNotSpin) {
    WholeRace world(1);
    app::RaceOptions options = raceOptions("Speedway", 1, false);
    options.cars = {GetParam(), 1, 2, 3};
    options.laps = 1;
    options.timeLimit = 6;
    Ref<FullLockWatch> watch;
    ASSERT_TRUE(world.race(options, [&](Engine& engine) {
        auto& w = engine.scene().create("FullLockWatch").add<FullLockWatch>();
        w.keys = world.game.scripted;
        watch = &w;
    })) << world.errors();
    ASSERT_TRUE(watch);
    ASSERT_FALSE(world.result.cars.empty());
    std::printf("%s: %.2f m/s at lock, worst slip %.1f deg, turned %.1f deg in %.1f s\n",
                world.result.cars[0].name.c_str(), watch->speedAtLock, watch->worstSlip, watch->turned, watch->lockFor);
    EXPECT_GT(watch->speedAtLock, 3.5f) << "not at racing speed";
    EXPECT_GT(watch->turned, 45.0f) << "full lock barely turned the car";
    EXPECT_LT(watch->worstSlip, kDriftSlip);
}

INSTANTIATE_TEST_SUITE_P(CarKinds, FullLock, ::testing::Range(0, kCarKinds));

}  // namespace
}  // namespace tarmac::whole_race_test
