// Surfaces: the track's grip table applied by CheckSurface, and the slow-down sensor.
#include "test_car.hpp"
#include "vehicle/slow_down_car.hpp"
#include "vehicle/surface_manager.hpp"
#include "vehicle/surface_probe.hpp"

namespace tarmac::vehicle_test {
namespace {

// Checks how a car takes over the grip values of the ground under it and how a sensor at its nose
// slows it before a barrier. The ground is found by tag in the track's table, and the car
// remembers the index of the last entry, so values are copied when that index changes and not on
// each check. The tests move the car between strips and overwrite values in between to tell a
// fresh copy from none. The sensor tests use a floating car with its drive step off and compare
// its velocity before and after one step.
_Surface surface(const char* tag, float slow, float grip, float brake, float slide, float slideAngle) {
    _Surface s;
    s._Tag = tag;
    s.CoeffZWhenCarIsSlow = slow;
    s.GripForward = grip;
    s.BrakeForce = brake;
    s.SlideCoeff = slide;
    s.SlideEulerAngleY = slideAngle;
    return s;
}

// The strips are 4 wide and 10 apart with their tops at y = 0, so a car moved to x = 0, 10, 20 or
// 30 stands on one of them alone.
class SurfaceTest : public CarTest {
protected:
    void SetUp() override {
        // Three strips of ground side by side along x, and one of unlisted dirt.
        box("AsphaltStrip", Vec3(0, -0.5f, 0), Vec3(4, 1, 4)).setTag("Asphalt");
        box("GrassStrip", Vec3(10, -0.5f, 0), Vec3(4, 1, 4)).setTag("Grass");
        box("SandStrip", Vec3(20, -0.5f, 0), Vec3(4, 1, 4)).setTag("Sand");
        box("DirtStrip", Vec3(30, -0.5f, 0), Vec3(4, 1, 4));
    }
    void addTable() {
        auto& manager = scene().create("Surface_Manager").add<SurfaceManager>();
        // The order matters: LastSuface holds an index into this list, so asphalt is 0, grass 1
        // and sand 2, and entry 0 doubles as the fallback. The numbers differ from entry to entry,
        // so a mixed-up copy shows.
        manager.grip.listOfSurface = {surface("Asphalt", 1.5f, 1, 20, 0.12f, 10), surface("Grass", 3, 0.8f, 28, 0.3f, 15),
                                      surface("Sand", 6, 0.5f, 50, 0.6f, 25)};
    }
    // Sets the position at once without running a step, so nothing but a direct CheckSurface call
    // reacts to the new ground.
    static void moveTo(TestCar& t, float x) { t.root->transform().setPosition(Vec3(x, 0.16f, 0)); }
};

TEST_F(SurfaceTest, ANewSurfaceIsCopiedOnceAndUnlistedGroundFallsBackToTheFirst) {
    addTable();
    TestCar t = spawnCar();
    frames(1);
    ASSERT_TRUE(t.car->gripSurface);

    t.car->CheckSurface();  // on asphalt, entry 0, already the last surface: nothing to copy
    // The car keeps the 35 of its template and not the table's 20, because LastSuface starts at 0
    // and so matches asphalt already.
    EXPECT_FLOAT_EQ(t.car->BrakeForce, 35);
    EXPECT_EQ(t.car->LastSuface, 0);

    moveTo(t, 20);
    t.car->CheckSurface();
    EXPECT_EQ(t.car->LastSuface, 2);
    EXPECT_FLOAT_EQ(t.car->CoeffZWhenCarIsSlow, 6);
    EXPECT_FLOAT_EQ(t.car->GripForward, 0.5f);
    EXPECT_FLOAT_EQ(t.car->BrakeForce, 50);
    EXPECT_FLOAT_EQ(t.car->SlideCoeff, 0.6f);
    EXPECT_FLOAT_EQ(t.car->SlideEulerAngleY, 25);

    t.car->BrakeForce = 0;  // an impact took the drag away meanwhile
    t.car->CheckSurface();
    EXPECT_FLOAT_EQ(t.car->BrakeForce, 0) << "staying on the same surface copies nothing";

    moveTo(t, 10);
    t.car->CheckSurface();
    EXPECT_EQ(t.car->LastSuface, 1);
    EXPECT_FLOAT_EQ(t.car->BrakeForce, 28);

    // The car comes from grass, index 1, so the fallback to entry 0 counts as a change and is
    // copied. Coming from asphalt, the index would stay 0 and nothing would be written.
    moveTo(t, 30);
    t.car->CheckSurface();
    EXPECT_EQ(t.car->LastSuface, 0);
    EXPECT_FLOAT_EQ(t.car->BrakeForce, 20);
    EXPECT_FLOAT_EQ(t.car->CoeffZWhenCarIsSlow, 1.5f);
    // The 7 is in no table entry, so it survives only if the check leaves the value alone.
    t.car->BrakeForce = 7;
    t.car->CheckSurface();
    EXPECT_FLOAT_EQ(t.car->BrakeForce, 7) << "unlisted ground copies the fallback only once";
}

TEST_F(SurfaceTest, TheProbeTakesOverTheGroundsValuesAFewTimesASecond) {
    addTable();
    TestCar t = spawnCar();
    auto& probe = t.root->add<SurfaceProbe>();
    // At 0.02 s per step the interval is 10 steps. Two steps of start-up and five after the move
    // stay below it, ten more are sure to pass it, and the 11 after the second move again cover a
    // whole interval.
    probe.interval = 0.2f;
    frames(2);
    moveTo(t, 20);
    frames(5);  // 0.1 s: not yet
    EXPECT_NE(t.car->LastSuface, 2);
    frames(10);
    EXPECT_EQ(t.car->LastSuface, 2);
    EXPECT_FLOAT_EQ(t.car->BrakeForce, 50);
    moveTo(t, 10);
    frames(11);
    EXPECT_EQ(t.car->LastSuface, 1);
    EXPECT_FLOAT_EQ(t.car->GripForward, 0.8f);
}

TEST_F(SurfaceTest, WithoutASurfaceManagerTheCarKeepsItsTemplateValues) {
    // The car stands on sand, whose entry would give 50 and 6 if a table existed. Without one, the
    // check must leave the template's 35 and 10 as they are.
    TestCar t = spawnCar({.position = Vec3(20, 0.16f, 0)});
    frames(1);
    EXPECT_FALSE(t.car->gripSurface);
    t.car->CheckSurface();
    EXPECT_FLOAT_EQ(t.car->BrakeForce, 35);
    EXPECT_FLOAT_EQ(t.car->CoeffZWhenCarIsSlow, 10);
}

TEST_F(SurfaceTest, TheSurfaceTableHasTheDesignersDefaults) {
    const _Surface s;
    EXPECT_EQ(s._Tag, "Asphalt");
    EXPECT_FLOAT_EQ(s.CoeffZWhenCarIsSlow, 1.5f);
    EXPECT_FLOAT_EQ(s.GripForward, 1);
    EXPECT_FLOAT_EQ(s.BrakeForce, 20);
    EXPECT_FLOAT_EQ(s.SlideCoeff, 0.12f);
    EXPECT_FLOAT_EQ(s.SlideEulerAngleY, 10);
    // A new table has no entries, so a track has to fill it itself; the defaults above apply to an
    // entry once it is added.
    EXPECT_TRUE(grip_Datas{}.listOfSurface.empty());
}

struct SlowDownCase {
    const char* name;
    bool barrier;
    bool movingForward;
    float factor;  // of the velocity after one step
};

class SlowDownTest : public CarTest, public ::testing::WithParamInterface<SlowDownCase> {};

TEST_P(SlowDownTest, TheSensorDampsACarPushingForwardsIntoABarrier) {
    const SlowDownCase& c = GetParam();
    constexpr int kBarrierLayer = 3;
    if (c.barrier) {
        SceneObject& barrier = box("Barrier", Vec3(0, 0.1f, 0.75f), Vec3(2, 0.2f, 0.1f));
        // The layer is changed after box() has made the collider, so the collider is refreshed to
        // match.
        barrier.setLayer(kBarrierLayer);
        barrier.get<BoxCollider>()->refresh();
    }
    // A floating car body whose drive step is off: only the sensor acts on its velocity.
    TestCar t = spawnCar({.position = Vec3(0, 0.1f, 0)});
    t.car->b_UseSlidingSystem = true;
    t.body->setUseGravity(false);
    t.body->setDrag(0);
    SceneObject& nose = child(*t.root->findChild("Body"), "Nose", Vec3(0, 0, 0.5f));
    // The sensor hangs under Nose, Body and the car's root, which is the depth at which it looks
    // for its car. It sits 0.6 ahead of Body, just short of the barrier's near face at z = 0.7.
    SceneObject& sensor = child(nose, "Front_Ray_SlowCar", Vec3(0, -0.14f, 0.1f));
    auto& slow = sensor.add<SlowDownCar>();
    slow.refObj = &sensor;
    // The sensor sees the barrier's layer and no other, so the ground below cannot set it off.
    slow.myLayer = LayerMask::only(kBarrierLayer);
    frames(1);
    ASSERT_EQ(slow.carControl.get(), t.car) << "the car is three levels above the sensor";
    // The flag is set by hand after start-up, since the drive step that would keep it up to date
    // is off.
    t.car->b_CarMoveForward = c.movingForward;
    // The speed is tiny on purpose: in one step the car moves about 0.0002 units, so its distance
    // to the barrier stays practically the same.
    const Vec3 v(0, 0, c.movingForward ? 0.01f : -0.01f);
    t.body->setVelocity(v);
    t.body->setAngularVelocity(Vec3(0));
    frames(1);
    // Into the barrier, 0.01 becomes 0.009 after one step; with a factor of 1 the velocity must
    // stay as set, as gravity and drag are off.
    EXPECT_NEAR(t.velocity().z, v.z * c.factor, 1e-6f);
}

// Damping needs both a barrier in reach and forward movement. The second and third cases each take
// one of them away, so a car can still back out freely.
INSTANTIATE_TEST_SUITE_P(Cases, SlowDownTest,
                         ::testing::Values(SlowDownCase{"IntoTheBarrier", true, true, 0.9f},
                                           SlowDownCase{"ReversingAway", true, false, 1},
                                           SlowDownCase{"NothingAhead", false, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarmac::vehicle_test
