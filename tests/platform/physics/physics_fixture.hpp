#pragma once
// A headless engine with a physics world, helpers that build small scenes in code, and a
// component that writes down every trigger and collision message it gets. PhysicsTest's world
// has the fast paths the environment leaves on (the tests run once as they are and once with
// TARMAC_PHYSICS_FAST=0); the fast paths' own tests name the paths their worlds have.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/core.hpp"
#include "platform/physics/physics.hpp"

namespace tarmac::physics_test {

inline constexpr float kStep = 0.02f;

class Recorder : public Component {
    TARMAC_COMPONENT(Recorder)

    std::vector<std::string> events;  // "enter Gate", "exit Gate", "hit Ground"
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.object().name()); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.object().name()); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("hit " + c.collider->object().name());
        // Keeps a copy, so that the contact can still be read after the callback has returned.
        collisions.push_back(c);
    }
};

// A flat square of triangles in the y = height plane, cells of one unit.
inline std::shared_ptr<const TriangleMesh> gridMesh(int cellsPerSide, float height = 0) {
    auto mesh = std::make_shared<TriangleMesh>();
    const float half = cellsPerSide * 0.5f;
    for (int z = 0; z <= cellsPerSide; ++z)
        for (int x = 0; x <= cellsPerSide; ++x) mesh->vertices.push_back({x - half, height, z - half});
    // Vertices were pushed row by row along x, so (x, z) sits at z * (cellsPerSide + 1) + x: with
    // 2 cells a side, (1, 2) is index 7.
    const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cellsPerSide + 1) + x); };
    for (int z = 0; z < cellsPerSide; ++z)
        for (int x = 0; x < cellsPerSide; ++x) {
            // Both triangles of a cell are wound to give a +y normal, for the first (0, 0, 1) x
            // (1, 0, 0) = (0, 1, 0); swapping two indices would turn the face over.
            mesh->indices.insert(mesh->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
            mesh->indices.insert(mesh->indices.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
        }
    return mesh;
}

// A headless engine and its physics world: with `paths` exactly, else as the environment says.
class PhysicsScene {
public:
    explicit PhysicsScene(std::optional<PhysicsFastPaths> paths = std::nullopt)
        : physics(paths ? PhysicsWorld::install(engine, *paths) : PhysicsWorld::install(engine)) {}

    Engine engine{EngineOptions{.fixedFrameDuration = kStep, .seed = 1, .logToStderr = false}};
    PhysicsWorld& physics;
    Scene& scene = engine.scene();

    SceneObject& object(const std::string& name, Vec3 position, SceneObject* parent = nullptr, int layer = 0) {
        SceneObject& o = scene.create(name, parent);
        o.setLayer(layer);
        // A child is placed relative to its parent, a root in world space.
        if (parent) o.transform().setLocalPosition(position);
        else o.transform().setPosition(position);
        return o;
    }
    SceneObject& box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false, SceneObject* parent = nullptr, int layer = 0) {
        SceneObject& o = object(name, position, parent, layer);
        auto& c = o.add<BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        return o;
    }
    SceneObject& sphere(const std::string& name, Vec3 position, float radius, bool trigger = false) {
        SceneObject& o = object(name, position);
        auto& c = o.add<SphereCollider>();
        c.setRadius(radius);
        c.setTrigger(trigger);
        return o;
    }
    SceneObject& meshGround(const std::string& name = "Ground", int cells = 40, int layer = 0) {
        SceneObject& o = object(name, Vec3(0), nullptr, layer);
        o.add<MeshCollider>().setMesh(gridMesh(cells));
        return o;
    }
    Rigidbody& body(SceneObject& o, float mass = 1, bool gravity = true) {
        auto& rb = o.add<Rigidbody>();
        rb.setMass(mass);
        rb.setUseGravity(gravity);
        return rb;
    }
    void frames(int n) { engine.runFrames(n); }
};

class PhysicsTest : public ::testing::Test, public PhysicsScene {};

}  // namespace tarmac::physics_test
