// Skid marks that follow the skid sound, and the reaction to car-to-car hits.
#include "ai/car_ai.hpp"
#include "test_car.hpp"
#include "vehicle/impact.hpp"
#include "vehicle/kvr_skid.hpp"

namespace tarmac::vehicle_test {
namespace {

// Checks the skid marks a car leaves and how it reacts when another car hits it. Skid marks follow
// the mute switch of the skid sound: they hang under the wheel groups while the skid lasts and
// move to the scene root when let go, so the tests count them in both places. Hits are sent as
// made-up collisions, which keeps the physics out of the result. A receiver takes the strength of
// the hit from the other car's own tracking of top speed and swerving, so the order is to cruise
// first and hit afterwards.
class SkidTest : public CarTest {
protected:
    // Owned by the fixture and not part of the scene, so it is not counted among the marks; cars
    // get a plain pointer to it.
    std::unique_ptr<SceneObject> trailTemplate = std::make_unique<SceneObject>("Trail");

    void SetUp() override { meshGround(); }

    TestCar skiddingCar(CarOptions options = {}) {
        TestCar t = spawnCar(options);
        auto& skid = t.root->add<KVR_Skid>();
        skid.ObjTrail = trailTemplate.get();
        return t;
    }
    // Finds the marks still being drawn, by looking at the direct children of the wheel groups. A
    // mark that has been let go is no longer among them and shows up in trailsInScene instead.
    static std::vector<SceneObject*> trailsUnder(const TestCar& t) {
        std::vector<SceneObject*> out;
        for (SceneObject* group : t.wheelGroups)
            for (const auto& c : group->children())
                if (c->name() == "Trail(Clone)") out.push_back(c.get());
        return out;
    }
    std::size_t trailsInScene() const {
        std::size_t n = 0;
        for (const auto& root : scene().roots())
            if (root->name() == "Trail(Clone)") ++n;
        return n;
    }
};

TEST_F(SkidTest, FindsTheSkidSoundAndTheWheelsByItself) {
    TestCar t = skiddingCar();
    frames(1);
    auto* skid = t.root->get<KVR_Skid>();
    EXPECT_EQ(skid->carSkidSound.get(), t.skidSound);
    ASSERT_EQ(skid->Grp_Wheels.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(skid->Grp_Wheels[i].get(), t.wheelGroups[i]);
    EXPECT_EQ(skid->listCurrentTrail.size(), 4u);
    // The ray length is taken from the car's spring height, so a wheel counts as grounded at the
    // distance the suspension uses.
    EXPECT_FLOAT_EQ(skid->rayDistance, t.car->SpringHeight);
    // The plain test car has no front probe, and an empty one must not stop the marks; a later
    // test adds it.
    EXPECT_FALSE(skid->Front_Ray);
}

TEST_F(SkidTest, ADriftLeavesOneMarkPerWheelAndALiftedWheelEndsOnlyItsOwn) {
    TestCar t = skiddingCar();
    seconds(0.5f);
    // Driving straight on for a second brings the car up to speed and must leave no marks.
    scripted().press(KeyCode::UpArrow);
    seconds(1);
    EXPECT_TRUE(trailsUnder(t).empty());
    t.car->Btn_RightActivate();
    // The sound does not start in the step the wheel is turned, so the loop waits for it, for at
    // most one second.
    for (int i = 0; i < kFramesPerSecond && t.skidSound->mute; ++i) frames(1);
    ASSERT_FALSE(t.skidSound->mute) << "full right lock at speed sounds the skid";
    EXPECT_EQ(trailsUnder(t).size(), 4u);
    const std::vector<SceneObject*> marks = trailsUnder(t);
    // Each mark lies at the lower end of the spring, raised by 0.16, measured from its wheel
    // group.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(marks[i]->transform().localPosition().y, -t.car->SpringHeight + 0.16f, 1e-5f);

    frames(5);
    EXPECT_EQ(trailsUnder(t).size(), 4u) << "a skid that goes on makes no new marks";

    // The front-right wheel leaves the ground: its mark stays behind on the track.
    t.wheelGroups[0]->transform().setLocalPosition(t.wheelGroups[0]->transform().localPosition() + Vec3(0, 0.5f, 0));
    // Half a unit higher, the wheel's ray no longer reaches the road. Three marks stay attached
    // and one moves to the scene root, which together are still the four that were made.
    frames(1);
    EXPECT_FALSE(t.wheelGroups[0]->findChild("Trail(Clone)"));
    EXPECT_EQ(trailsUnder(t).size(), 3u);
    EXPECT_EQ(trailsInScene(), 1u);

    // Straightening up mutes the skid and lets every mark go.
    t.car->Btn_RightDeactivate();
    frames(1);
    ASSERT_TRUE(t.skidSound->mute);
    EXPECT_TRUE(trailsUnder(t).empty());
    EXPECT_EQ(trailsInScene(), 4u) << "marks are never destroyed";
}

TEST_F(SkidTest, AFrontProbeOffTheGroundStopsEveryMark) {
    TestCar t = skiddingCar();
    // The probe is added before the first frame, so the skid component finds it by name when it
    // starts. All four wheels stand on the road, so the probe alone decides here.
    child(*t.root, "Front_Ray_SlowCar", Vec3(0, 1, 0.6f));  // far above the road
    frames(2);
    // The sound is unmuted by hand, since the car stands still and would not skid by itself.
    t.skidSound->mute = false;
    frames(1);
    EXPECT_TRUE(trailsUnder(t).empty());
    EXPECT_EQ(trailsInScene(), 4u) << "the marks start and are let go in the same step";
}

TEST_F(SkidTest, ACpuCarSkidsOnlyDuringAnImpact) {
    TestCar t = skiddingCar({.cpu = true});
    auto& driver = t.root->add<CarAI>();
    frames(2);
    // Unmuting by hand is undone within one frame for a CPU car. Once b_Impact is set, the frame
    // turns the sound on by itself and the marks follow.
    t.skidSound->mute = false;
    frames(1);
    EXPECT_TRUE(t.skidSound->mute);
    EXPECT_TRUE(trailsUnder(t).empty());
    driver.b_Impact = true;
    frames(1);
    EXPECT_FALSE(t.skidSound->mute);
    EXPECT_EQ(trailsUnder(t).size(), 4u);
}

class ImpactTest : public CarTest {
protected:
    void SetUp() override { meshGround(); }

    TestCar impactCar(CarOptions options = {}) {
        TestCar t = spawnCar(options);
        t.root->add<impact>();
        return t;
    }
    // Delivers the collision to the receiver alone, without the cars touching, so the other car
    // does not react. The other car still matters: its impact component tells how hard the hit is.
    static void hit(TestCar& receiver, const TestCar& other) {
        Collision c;
        c.object = other.root;
        c.rigidbody = other.body;
        c.relativeVelocity = Vec3(0, 0, 3);
        receiver.root->sendCollisionEnter(c);
    }
    // Keeps a floating car at top speed with its drive step off, turning or not.
    static void cruise(TestCar& t, int turn) {
        t.body->setVelocity(Vec3(0, 0, t.car->MaxSpeed));
        t.car->turnDirection = turn;
    }
    // Velocity and turn direction are set anew before every step, as a single setting would not be
    // sure to last. The added 0.5 rounds to the nearest step, so 0.6 s gives 30 steps even if the
    // product comes out slightly below 30.
    void cruiseFor(TestCar& t, int turn, float s) {
        for (int i = 0; i < static_cast<int>(s * kFramesPerSecond + 0.5f); ++i) {
            cruise(t, turn);
            frames(1);
        }
    }
};

TEST_F(ImpactTest, ACarHitTakesAwayTheGripForAQuarterSecondThenSetsFixedValues) {
    TestCar player = impactCar();
    TestCar cpu = impactCar({.position = Vec3(3, 0.16f, 0)});
    seconds(0.5f);
    // The 50 differs from the 35 expected at the end, which shows that the reaction writes fixed
    // values and does not bring back what it found.
    cpu.car->BrakeForce = 50;  // as a surface might have set it
    cpu.body->setVelocity(Vec3(0, 0, 2));
    hit(cpu, player);
    EXPECT_NEAR(cpu.velocity().z, 1.5f, 1e-4f) << "knocked back by 0.5 at once";
    EXPECT_TRUE(cpu.car->b_AccelerationImpact);
    EXPECT_EQ(cpu.car->BrakeForce, 0);
    EXPECT_EQ(cpu.car->Coeff, 0);
    EXPECT_EQ(cpu.car->CoeffZ, 0);
    EXPECT_TRUE(cpu.impactSound->isPlaying());
    EXPECT_FLOAT_EQ(cpu.impactSound->volume, 0.05f);

    seconds(0.1f);
    hit(cpu, player);  // a second hit meanwhile does not restart the reaction
    // This is 0.3 s after the first hit, past the quarter second. Had the second hit restarted the
    // clock, the grip would stay away until about 0.35 s.
    seconds(0.2f);
    EXPECT_FALSE(cpu.car->b_AccelerationImpact);
    EXPECT_FLOAT_EQ(cpu.car->BrakeForce, 35);
    EXPECT_FLOAT_EQ(cpu.car->Coeff, 0.2f);
    EXPECT_FLOAT_EQ(cpu.car->CoeffZ, 1.5f);
}

TEST_F(ImpactTest, ContactsWithAnythingButACarAreIgnored) {
    TestCar t = impactCar();
    SceneObject& wall = scene().create("Wall");
    wall.setTag("Wall");
    frames(1);
    Collision c;
    c.object = &wall;
    // The contact is faster than the 3 used for car hits, so it is not ignored for being too weak.
    c.relativeVelocity = Vec3(0, 0, 8);
    t.root->sendCollisionEnter(c);
    EXPECT_FALSE(t.car->b_AccelerationImpact);
    EXPECT_FLOAT_EQ(t.car->BrakeForce, 35);
}

TEST_F(ImpactTest, AFinishedCarIsNotKnockedAbout) {
    TestCar a = impactCar();
    TestCar b = impactCar({.position = Vec3(3, 0.16f, 0)});
    frames(1);
    b.car->raceIsFinished = true;
    hit(b, a);
    EXPECT_FALSE(b.car->b_AccelerationImpact);
}

// How long the player swerves after reaching top speed, and whether a hit at that moment must
// count as a hard one.
struct SwerveCase {
    const char* name;
    float swerveSeconds;
    bool hard;
};

class SwerveTest : public ImpactTest, public ::testing::WithParamInterface<SwerveCase> {};

TEST_P(SwerveTest, APlayerSwervingAtTopSpeedHitsHard) {
    const SwerveCase& c = GetParam();
    TestCar player = impactCar({.position = Vec3(0, 1, 0)});
    TestCar cpu = impactCar({.position = Vec3(3, 0.16f, 0), .cpu = true});
    cpu.root->add<CarAI>();
    // With the drive step and gravity off and the car floating at y = 1, the speed and the turn
    // are just what cruise sets.
    player.car->b_UseSlidingSystem = true;
    player.body->setUseGravity(false);
    frames(1);
    // Going straight at top speed for 0.6 s arms the first step. The swerve arms the second, but
    // only for a while: after 0.2 s it is still armed, after 0.6 s it has run out.
    cruiseFor(player, 0, 0.6f);
    auto* tracker = player.root->get<impact>();
    EXPECT_TRUE(tracker->b_CheckBigImpactStep_One);
    EXPECT_FALSE(tracker->b_CheckBigImpactStep_Two);
    cruiseFor(player, 1, c.swerveSeconds);
    EXPECT_EQ(tracker->b_CheckBigImpactStep_Two, c.hard);

    cpu.body->setVelocity(Vec3(0, 0, 2));
    hit(cpu, player);
    auto* reaction = cpu.root->get<impact>();
    // The values are read from the car that was hit, though the swerve was the other car's: the
    // reaction copies the strength it finds there.
    EXPECT_FLOAT_EQ(reaction->power, c.hard ? 0.75f : 0.5f);
    EXPECT_FLOAT_EQ(reaction->timerDisableAccelerationAndRotation, c.hard ? 1.0f : 0.25f);
    EXPECT_FLOAT_EQ(cpu.impactSound->volume, c.hard ? 0.1f : 0.05f);
    EXPECT_TRUE(cpu.root->get<CarAI>()->b_Impact) << "the CPU driver stops deciding";
    // Half a second lies between the two durations: the soft reaction of 0.25 s is over, the hard
    // one of 1 s is not. The next wait reaches 1.1 s, when both have ended.
    seconds(0.5f);
    EXPECT_EQ(cpu.car->b_AccelerationImpact, c.hard);
    seconds(0.6f);
    EXPECT_FALSE(cpu.car->b_AccelerationImpact);
    EXPECT_FALSE(cpu.root->get<CarAI>()->b_Impact);
}

INSTANTIATE_TEST_SUITE_P(Swerves, SwerveTest,
                         ::testing::Values(SwerveCase{"Short", 0.2f, true}, SwerveCase{"TooLong", 0.6f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImpactTest, ACpuCarNeverArmsAHardHit) {
    TestCar cpu = impactCar({.position = Vec3(0, 1, 0), .cpu = true});
    cpu.root->add<CarAI>();
    cpu.car->b_UseSlidingSystem = true;
    cpu.body->setUseGravity(false);
    frames(1);
    // The same 0.6 s straight and 0.2 s of swerving that arm a player car, so the difference lies
    // in the car being driven by the CPU.
    cruiseFor(cpu, 0, 0.6f);
    cruiseFor(cpu, 1, 0.2f);
    auto* tracker = cpu.root->get<impact>();
    EXPECT_FALSE(tracker->b_CheckBigImpactStep_One);
    EXPECT_FALSE(tracker->b_CheckBigImpactStep_Two);
    EXPECT_EQ(tracker->BigImpactGauge, 0);
}

TEST_F(ImpactTest, DroppingBelowTopSpeedDisarms) {
    TestCar player = impactCar({.position = Vec3(0, 1, 0)});
    player.car->b_UseSlidingSystem = true;
    player.body->setUseGravity(false);
    frames(1);
    cruiseFor(player, 0, 0.6f);
    auto* tracker = player.root->get<impact>();
    ASSERT_TRUE(tracker->b_CheckBigImpactStep_One);
    // One step below top speed is enough to clear both the armed step and the gauge, so the player
    // has to build it up again from zero.
    player.body->setVelocity(Vec3(0, 0, 1));
    frames(1);
    EXPECT_FALSE(tracker->b_CheckBigImpactStep_One);
    EXPECT_EQ(tracker->BigImpactGauge, 0);
}

}  // namespace
}  // namespace tarmac::vehicle_test
