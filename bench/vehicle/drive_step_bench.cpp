// The drive step of one car on a flat static mesh: its cost per physics step, the cost of the
// same ray casts alone, and whole frames of a one-car world.
#include <benchmark/benchmark.h>

#include <chrono>

#include "vehicle/test_car.hpp"

namespace tarmac::vehicle_test {
namespace {

enum class Motion { Resting, Driving, Turning };

// One car settled on the ground of a 100 x 100 grid, resting or already at speed.
struct DriveWorld {
    TestWorld world;
    TestCar car;

    // A car driving straight ahead brakes and reverses before it runs off the grid, then
    // drives forwards again.
    void keepOnTheGround() {
        const float z = car.body->position().z;
        if (z > 30 && car.car->b_btn_Acce) car.car->Btn_BreakActivate();
        if (z > 30) car.car->b_btn_Acce = false;
        if (z < -30 && car.car->b_btn_Break) car.car->Btn_AccelerationActivate();
    }

    explicit DriveWorld(Motion motion) {
        world.meshGround("Ground", 100);
        car = world.spawnCar();
        // The ray index is built by the first cast: build it here, outside any drive step, so
        // that profiles of the step show only its steady cost.
        benchmark::DoNotOptimize(world.physics().raycast(Vec3(0, 5, 0), -kUp, 10, LayerMask::all()));
        world.engine.runFrames(25);
        if (motion != Motion::Resting) {
            car.car->Btn_AccelerationActivate();
            if (motion == Motion::Turning) car.car->Btn_RightActivate();
            world.engine.runFrames(50);
        }
    }
};

using Clock = std::chrono::steady_clock;

double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The rays the drive step casts in a grounded step: one per wheel, and the slope ray when the
// car coasts slowly (the only time the step uses the slope). Kept out of line so that profilers
// can single it out.
[[gnu::noinline]] void castOwnRays(const PhysicsWorld& physics, const CarController& car, const Rigidbody& body) {
    for (const auto& wheel : car.RayCastWheels) {
        const Transform& t = wheel->transform();
        benchmark::DoNotOptimize(physics.raycast(t.position(), -t.up(), car.dis, car.myLayerMask));
    }
    const float speed = glm::length(body.velocity());
    if (speed < 2 && car.Input_Acceleration == 0 && speed >= 0.5f) {
        const Transform& self = car.transform();
        benchmark::DoNotOptimize(physics.raycast(self.position(), -self.up(), 10, car.myLayerMask));
    }
}

// The drive step alone, timed between untimed world steps so that the car really moves.
void BM_DriveStep(benchmark::State& state) {
    DriveWorld w(static_cast<Motion>(state.range(0)));
    CarController& car = *w.car.car;
    car.b_UseSlidingSystem = true;  // the frame's own physics-step entry stays out of the way
    for (auto _ : state) {
        const auto t0 = Clock::now();
        car.KVR_carV1();
        state.SetIterationTime(secondsOf(Clock::now() - t0));
        w.world.engine.frame();
        w.keepOnTheGround();
    }
}
BENCHMARK(BM_DriveStep)
    ->ArgName("motion")
    ->Arg(static_cast<int>(Motion::Resting))
    ->Arg(static_cast<int>(Motion::Driving))
    ->Arg(static_cast<int>(Motion::Turning))
    ->UseManualTime();

// The same car's own rays by themselves, timed the same way: the drive step's cost divided
// by this one is the step's overhead over its ray casts.
void BM_OwnRayCasts(benchmark::State& state) {
    DriveWorld w(static_cast<Motion>(state.range(0)));
    for (auto _ : state) {
        const auto t0 = Clock::now();
        castOwnRays(w.world.physics(), *w.car.car, *w.car.body);
        state.SetIterationTime(secondsOf(Clock::now() - t0));
        w.world.engine.frame();
        w.keepOnTheGround();
    }
}
BENCHMARK(BM_OwnRayCasts)
    ->ArgName("motion")
    ->Arg(static_cast<int>(Motion::Resting))
    ->Arg(static_cast<int>(Motion::Driving))
    ->Arg(static_cast<int>(Motion::Turning))
    ->UseManualTime();

// Whole frames (one physics step each) of a world with one driving car: the simulated
// seconds per wall second of a one-car race.
void BM_OneCarFrame(benchmark::State& state) {
    DriveWorld w(Motion::Turning);
    for (auto _ : state) {
        w.world.engine.frame();
        w.keepOnTheGround();
    }
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kStep, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneCarFrame);

}  // namespace
}  // namespace tarmac::vehicle_test
