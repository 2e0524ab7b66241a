// The drive step of one car on a flat static mesh: its cost per physics step, the cost of the
// same ray casts alone, and whole frames of a one-car world.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "vehicle/test_car.hpp"

namespace tarmac::vehicle_test {
namespace {

enum class Motion { Resting, Driving, Turning };

// One car settled on the ground of a 100 x 100 grid, resting or already at speed.
struct DriveWorld {
    TestWorld world;
    TestCar car;

    // A car driving straight ahead is put back near the middle before it runs off the grid.
    void keepOnTheGround() {
        Transform& t = car.root->transform();
        const Vec3 p = t.position();
        if (std::abs(p.x) > 40 || std::abs(p.z) > 40) t.setPosition(Vec3(0, p.y, 0));
    }

    explicit DriveWorld(Motion motion) {
        world.meshGround("Ground", 100);
        car = world.spawnCar();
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

// The rays the drive step casts in a grounded step: one per wheel and the slope ray.
void castOwnRays(const PhysicsWorld& physics, const CarController& car) {
    for (const auto& wheel : car.RayCastWheels) {
        const Transform& t = wheel->transform();
        benchmark::DoNotOptimize(physics.raycast(t.position(), -t.up(), car.dis, car.myLayerMask));
    }
    const Transform& body = car.transform();
    benchmark::DoNotOptimize(physics.raycast(body.position(), -body.up(), 10, car.myLayerMask));
}

// The drive step alone, timed between untimed world steps so that the car really moves.
void BM_DriveStep(benchmark::State& state) {
    DriveWorld w(static_cast<Motion>(state.range(0)));
    CarController& car = *w.car.car;
    car.b_UseSlidingSystem = true;  // the frame's own physics-step entry stays out of the way
    double drive = 0, rays = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        car.KVR_carV1();
        const auto t1 = Clock::now();
        castOwnRays(w.world.physics, car);
        const auto t2 = Clock::now();
        drive += secondsOf(t1 - t0);
        rays += secondsOf(t2 - t1);
        state.SetIterationTime(secondsOf(t1 - t0));
        w.world.engine.frame();
        w.keepOnTheGround();
    }
    state.counters["rays_ns"] = benchmark::Counter(rays * 1e9 / static_cast<double>(state.iterations()));
    state.counters["step_over_rays"] = benchmark::Counter(rays > 0 ? drive / rays : 0);
}
BENCHMARK(BM_DriveStep)
    ->ArgName("motion")
    ->Arg(static_cast<int>(Motion::Resting))
    ->Arg(static_cast<int>(Motion::Driving))
    ->Arg(static_cast<int>(Motion::Turning))
    ->UseManualTime();

// The car's own rays by themselves, with nothing else in between.
void BM_OwnRayCasts(benchmark::State& state) {
    DriveWorld w(Motion::Driving);
    for (auto _ : state) castOwnRays(w.world.physics, *w.car.car);
}
BENCHMARK(BM_OwnRayCasts);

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
