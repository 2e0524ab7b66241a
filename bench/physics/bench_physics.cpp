// Costs of the physics layer on the game's hot paths: ray casts against a track-sized mesh
// and world steps with resting bodies and with hovering ray-cast cars.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/core.hpp"
#include "platform/physics/physics.hpp"

namespace tarmac {
namespace {

constexpr float kStep = 0.02f;

// A gently rolling square of 2·cells² triangles, one unit per cell.
std::shared_ptr<const TriangleMesh> trackMesh(int cells) {
    auto mesh = std::make_shared<TriangleMesh>();
    const float half = cells * 0.5f;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            mesh->vertices.push_back({x - half, 0.2f * std::sin(x * 0.3f) * std::cos(z * 0.2f), z - half});
    const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            mesh->indices.insert(mesh->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
            mesh->indices.insert(mesh->indices.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    return mesh;
}

struct World {
    Engine engine{EngineOptions{.fixedFrameDuration = kStep, .seed = 1, .logToStderr = false}};
    PhysicsWorld& physics = PhysicsWorld::install(engine);

    World() {
        SceneObject& ground = engine.scene().create("Ground");
        ground.add<MeshCollider>().setMesh(trackMesh(100));  // 20 000 triangles
    }
    SceneObject& crate(Vec3 at) {
        SceneObject& o = engine.scene().create("Crate");
        o.transform().setPosition(at);
        o.add<BoxCollider>();
        o.add<Rigidbody>().setMass(10);
        return o;
    }
    // A car-like body: hull and two capsules on children, a roof trigger, four wheel points.
    SceneObject& car(Vec3 at) {
        SceneObject& o = engine.scene().create("Car");
        o.setLayer(8);
        o.transform().setPosition(at);
        auto part = [&](const char* name, Vec3 local) -> SceneObject& {
            SceneObject& p = engine.scene().create(name, &o);
            p.setLayer(8);
            p.transform().setLocalPosition(local);
            return p;
        };
        part("BodyCollider", {0, 0.3f, 0}).add<BoxCollider>().setSize({1.2f, 0.4f, 2.4f});
        auto& front = part("Capsule_Front", {0, 0.3f, 0.9f}).add<CapsuleCollider>();
        front.setDirection(0);
        front.setRadius(0.25f);
        front.setHeight(1.2f);
        auto& rear = part("Capsule_Rear", {0, 0.3f, -0.9f}).add<CapsuleCollider>();
        rear.setDirection(0);
        rear.setRadius(0.25f);
        rear.setHeight(1.2f);
        auto& roof = part("Roof", {0, 0.7f, 0}).add<BoxCollider>();
        roof.setSize({1, 0.2f, 1.5f});
        roof.setTrigger(true);
        for (Vec3 w : {Vec3(0.6f, 0, 1), Vec3(-0.6f, 0, 1), Vec3(0.6f, 0, -1), Vec3(-0.6f, 0, -1)}) part("Wheel", w);
        auto& rb = o.add<Rigidbody>();
        rb.setMass(100);
        rb.setCenterOfMass({0, 0.1f, 0});
        return o;
    }
};

void BM_RaycastDownOnTrackMesh(benchmark::State& state) {
    World w;
    const float length = static_cast<float>(state.range(0)) / 10.0f;
    int i = 0;
    for (auto _ : state) {
        const float x = static_cast<float>(i % 97) - 48.0f + 0.37f;
        const float z = static_cast<float>((i * 31) % 89) - 44.0f + 0.61f;
        ++i;
        benchmark::DoNotOptimize(w.physics.raycast({x, length * 0.5f, z}, {0, -1, 0}, length, LayerMask::all()));
    }
}
// Ray length in tenths of a unit: a wheel ray (0.6) and a surface probe (100).
BENCHMARK(BM_RaycastDownOnTrackMesh)->Arg(6)->Arg(100);

void BM_StepTwentyRestingBodies(benchmark::State& state) {
    World w;
    for (int i = 0; i < 10; ++i) w.crate({i * 4.0f - 20, 0.6f, -10});
    for (int i = 0; i < 10; ++i) w.car({i * 4.0f - 20, 0.45f, 10});
    w.engine.runFrames(100);  // settle
    for (auto _ : state) w.physics.physicsStep(w.engine, kStep);
}
BENCHMARK(BM_StepTwentyRestingBodies);

// One race step of four hovering cars: per car four wheel rays with spring forces at the
// wheels, a slope ray, a drive force and the centre of mass set, then the world step.
void BM_RaceStepFourCars(benchmark::State& state) {
    World w;
    struct Car {
        Rigidbody* rb;
        std::vector<Transform*> wheels;
    };
    std::vector<Car> cars;
    for (int i = 0; i < 4; ++i) {
        SceneObject& o = w.car({i * 5.0f - 8, 0.6f, -30});
        Car c{o.get<Rigidbody>(), {}};
        for (const auto& child : o.children())
            if (child->name() == "Wheel") c.wheels.push_back(&child->transform());
        cars.push_back(c);
    }
    const LayerMask ground{~(1u << 8)};
    auto driveStep = [&] {
        for (Car& c : cars) {
            Transform& t = c.rb->transform();
            for (Transform* wheel : c.wheels) {
                const Vec3 at = wheel->position();
                if (auto hit = w.physics.raycast(at, -t.up(), 0.6f, ground)) {
                    const float spring = 4000.0f * (0.5f - hit->distance) - 400.0f * glm::dot(c.rb->getPointVelocity(at), t.up());
                    c.rb->addForceAtPosition(t.up() * spring, at);
                }
            }
            benchmark::DoNotOptimize(w.physics.raycast(t.position(), -t.up(), 10.0f, ground));
            c.rb->addRelativeForce({0, 0, 300});
            c.rb->setCenterOfMass({0, 0.1f, 0});
            if (t.position().z > 40) t.setPosition(t.position() - Vec3(0, 0, 70));  // lap: back to the start
        }
        w.physics.physicsStep(w.engine, kStep);
    };
    for (int i = 0; i < 100; ++i) driveStep();
    for (auto _ : state) driveStep();
    state.counters["realTimeFactor"] = benchmark::Counter(kStep * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaceStepFourCars);

}  // namespace
}  // namespace tarmac
