// What a car's step costs in a real race world (the shipped track meshes, four CPU cars at
// speed), ray by ray: each kind of ray a car casts per physics step, timed alone for every
// car between untimed frames; and the drive step itself, timed the same way, to set against
// the car's own rays (four wheels and the slope ray).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "ai/car_ai.hpp"
#include "platform/core/core.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/blob_shadow.hpp"
#include "race_throughput/race_world.hpp"
#include "vehicle/car_controller.hpp"
#include "vehicle/slow_down_car.hpp"

namespace tarmac::race_bench {
namespace {

using Clock = std::chrono::steady_clock;

// Four CPU cars ten seconds into a race on the track of the benchmark's second argument.
struct RacingWorld {
    ScratchDir dir;
    std::unique_ptr<RaceWorld> world;
    PhysicsWorld* physics = nullptr;

    explicit RacingWorld(int track) {
        RaceSetup setup;
        setup.track = kShippedTracks.at(static_cast<std::size_t>(track));
        setup.laps = 99;
        world = std::make_unique<RaceWorld>(dir.path(), setup.seed);
        if (!world->load(setup) || !world->runToStart()) return;
        world->engine.runFrames(500);
        physics = PhysicsWorld::of(world->engine);
    }
};

enum class Ray { Wheels, Slope, Obstacles, SideContact, SlowDown, BlobShadow };

// Casts one kind of ray for one car, as the car's components do; returns the rays cast.
int cast(Ray kind, const PhysicsWorld& physics, const CarController& car) {
    int rays = 0;
    const auto keep = [&](auto hit) {
        benchmark::DoNotOptimize(hit);
        ++rays;
    };
    const Transform& body = car.transform();
    switch (kind) {
        case Ray::Wheels:
            for (const auto& wheel : car.RayCastWheels) {
                const Transform& t = wheel->transform();
                keep(physics.raycast(t.position(), -t.up(), car.dis, car.myLayerMask));
            }
            break;
        case Ray::Slope:
            keep(physics.raycast(body.position(), -body.up(), 10, car.myLayerMask));
            break;
        case Ray::Obstacles: {
            const auto* ai = car.get<CarAI>();
            const SceneObject* nose = car.frontCapsuleCollider.get();
            if (!ai || !nose || car.RayCastWheels.size() < 2) break;
            const Transform& n = nose->transform();
            const Vec3 f = n.forward(), r = n.right();
            const Vec3 fr = car.RayCastWheels[0]->transform().position();
            const Vec3 fl = car.RayCastWheels[1]->transform().position();
            const float l = ai->raycastLength;
            // Every obstacle ray, as when the centre ray misses (the most a step casts).
            keep(physics.raycast(n.position(), f, l, ai->myLayerMask));
            keep(physics.raycast(fl, f, l * 0.5f, ai->myLayerMask));
            keep(physics.raycast(fr, f, l * 0.5f, ai->myLayerMask));
            keep(physics.raycast(fr, f + 0.4f * r, l * 0.7f, ai->myLayerMask));
            keep(physics.raycast(fl, f - 0.4f * r, l * 0.7f, ai->myLayerMask));
            break;
        }
        case Ray::SideContact: {
            const auto* ai = car.get<CarAI>();
            if (!ai || !ai->obj_pivotCheckCarCollisionFrontRight || !ai->obj_pivotCheckCarCollisionRearRight) break;
            const Transform& fp = ai->obj_pivotCheckCarCollisionFrontRight->transform();
            const Transform& rp = ai->obj_pivotCheckCarCollisionRearRight->transform();
            keep(physics.raycast(fp.position(), 0.2f * fp.right() - fp.forward(), 0.45f));
            keep(physics.raycast(rp.position(), rp.forward() + 0.2f * rp.right(), 0.45f));
            break;
        }
        case Ray::SlowDown:
            for (const auto* sensor : car.object().getAllInChildren<SlowDownCar>()) {
                const Transform& t = sensor->transform();
                keep(physics.raycast(t.position(), t.forward(), sensor->rayDistance, sensor->myLayer));
            }
            break;
        case Ray::BlobShadow:
            for (const auto* shadow : car.object().getAllInChildren<render::BlobShadow>())
                keep(physics.raycast(shadow->transform().position(), {0, -1, 0}, shadow->maxDistance));
            break;
    }
    return rays;
}

void BM_CarRays(benchmark::State& state) {
    RacingWorld w(static_cast<int>(state.range(1)));
    if (!w.physics) {
        state.SkipWithError(w.world->problems.c_str());
        return;
    }
    const auto kind = static_cast<Ray>(state.range(0));
    const auto cars = w.world->cars();
    std::int64_t rays = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const auto* car : cars) rays += cast(kind, *w.physics, *car);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        w.world->engine.frame();
    }
    state.SetItemsProcessed(rays);
    state.counters["rays_per_car_step"] =
        static_cast<double>(rays) / static_cast<double>(state.iterations() * static_cast<std::int64_t>(cars.size()));
}
BENCHMARK(BM_CarRays)
    ->ArgNames({"ray", "track"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->UseManualTime()
    ->Iterations(1500);

// The cast alone, warm: every car's wheel, obstacle and slow-down rays of one moment, cast
// over and over (no transforms to work out, no frame in between to push the world out of the
// caches).
void BM_RaycastWarm(benchmark::State& state) {
    RacingWorld w(static_cast<int>(state.range(0)));
    if (!w.physics) {
        state.SkipWithError(w.world->problems.c_str());
        return;
    }
    struct Cast {
        Vec3 origin;
        Vec3 direction;
        float reach;
        LayerMask mask;
    };
    std::vector<Cast> casts;
    for (const auto* car : w.world->cars()) {
        for (const auto& wheel : car->RayCastWheels) {
            const Transform& t = wheel->transform();
            casts.push_back({t.position(), -t.up(), car->dis, car->myLayerMask});
        }
        if (const auto* ai = car->get<CarAI>(); ai && car->frontCapsuleCollider) {
            const Transform& n = car->frontCapsuleCollider->transform();
            casts.push_back({n.position(), n.forward(), ai->raycastLength, ai->myLayerMask});
        }
        for (const auto* sensor : car->object().getAllInChildren<SlowDownCar>())
            casts.push_back({sensor->transform().position(), sensor->transform().forward(), sensor->rayDistance, sensor->myLayer});
    }
    for (auto _ : state)
        for (const Cast& c : casts) benchmark::DoNotOptimize(w.physics->raycast(c.origin, c.direction, c.reach, c.mask));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(casts.size()));
}
BENCHMARK(BM_RaycastWarm)->ArgName("track")->Arg(0)->Arg(1);

// The drive step of every car, each timed alone in place of the frame's own call.
void BM_DriveStepInRace(benchmark::State& state) {
    RacingWorld w(static_cast<int>(state.range(0)));
    if (!w.physics) {
        state.SkipWithError(w.world->problems.c_str());
        return;
    }
    const auto cars = w.world->cars();
    // The frame then leaves the drive step to the benchmark.
    for (auto* car : cars) car->b_UseSlidingSystem = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (auto* car : cars) car->KVR_carV1();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        w.world->engine.frame();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cars.size()));
}
BENCHMARK(BM_DriveStepInRace)->ArgName("track")->Arg(0)->Arg(1)->UseManualTime()->Iterations(1500);

}  // namespace
}  // namespace tarmac::race_bench
