#pragma once
// The CPU drivers' world (physics and an in-memory settings store, 50 frames a second), and
// helpers that build
// the pieces of a race the CPU drivers need: a closed route on "Track_Path", path targets
// "P" n "_Target" with their aim objects "P" n "_Target_Part2", and stand-in cars (objects
// tagged "Car" with a CarController and a CarAI, nose, front wheels and side pivots).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/car_ai.hpp"
#include "ai/car_path_follow.hpp"
#include "ai/check_other_car_collision.hpp"
#include "ai/difficulty_manager.hpp"
#include "ai/triggers_ai.hpp"
#include "support/world.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::ai_test {

inline constexpr float kStep = 0.02f;
// Layer of the walls the obstacle rays look for.
inline constexpr int kWallLayer = 8;

struct StandInCar {
    SceneObject* object = nullptr;
    CarController* controller = nullptr;
    CarAI* driver = nullptr;
    SceneObject* target = nullptr;  // "P" n "_Target"
    SceneObject* aim = nullptr;     // "P" n "_Target_Part2", under the target
};

struct CarOptions {
    bool cpu = true;
    bool collider = false;      // a box body the other cars' rays and the triggers can meet
    bool pathFollow = false;    // a CarPathFollow (its target then rides along the route)
    bool movingBody = false;    // a rigid body without gravity whose velocity the test sets
};

class AiTest : public ::testing::Test, public test::World {
protected:
    AiTest() : World({.step = kStep, .seed = 7, .audio = false, .input = false, .ui = false}) {}

    // A flat ground under everything, its top at y = 0.
    SceneObject& ground = flatGround();

    SceneObject& flatGround() {
        SceneObject& g = scene().create("Ground");
        g.transform().setPosition({0, -0.5f, 0});
        g.add<BoxCollider>().setSize({400, 1, 400});
        return g;
    }

    // A closed route through `points`, given as waypoint children of "Track_Path".
    WaypointCircuit& route(const std::vector<Vec3>& points) {
        SceneObject& path = scene().create("Track_Path");
        for (std::size_t i = 0; i < points.size(); ++i)
            scene().create("Waypoint" + std::to_string(i), &path).transform().setPosition(points[i]);
        auto& circuit = path.add<WaypointCircuit>();
        circuit.smoothRoute = false;
        circuit.CachePositions();
        return circuit;
    }

    // A square route of side 40 starting at the origin, first along +z: length 160.
    WaypointCircuit& squareRoute() { return route({{0, 0, 0}, {0, 0, 40}, {40, 0, 40}, {40, 0, 0}}); }

    // A car facing +z at `position`, numbered `playerNumber`, with its path target and aim.
    StandInCar car(int playerNumber, Vec3 position, CarOptions options = {}) {
        const std::string n = std::to_string(playerNumber);
        StandInCar c;
        c.target = &scene().create("P" + n + "_Target");
        c.target->transform().setPosition(position + Vec3(0, 0, 5));
        c.aim = &scene().create("P" + n + "_Target_Part2", c.target);

        SceneObject& o = scene().create("Car" + n);
        c.object = &o;
        o.setTag("Car");
        o.transform().setPosition(position);
        SceneObject& nose = scene().create("Nose", &o);
        nose.transform().setLocalPosition({0, 0, 1});
        SceneObject& frontRight = scene().create("Wheel0", &o);
        frontRight.transform().setLocalPosition({0.5f, 0, 0.8f});
        SceneObject& frontLeft = scene().create("Wheel1", &o);
        frontLeft.transform().setLocalPosition({-0.5f, 0, 0.8f});
        // Side pivots just outside the right flank, their rays pointing out to the right.
        SceneObject& pivotFront = scene().create("PivotFrontRight", &o);
        pivotFront.transform().setLocalPosition({0.55f, 0, 0.7f});
        pivotFront.transform().setLocalEulerAngles({0, -90, 0});
        SceneObject& pivotRear = scene().create("PivotRearRight", &o);
        pivotRear.transform().setLocalPosition({0.55f, 0, -0.7f});
        pivotRear.transform().setLocalEulerAngles({0, 90, 0});

        if (options.collider || options.movingBody) o.add<BoxCollider>().setSize({1, 0.5f, 2});
        if (options.movingBody) {
            auto& body = o.add<Rigidbody>();
            body.setUseGravity(false);
        }

        auto& controller = o.add<CarController>();
        controller.playerNumber = playerNumber;
        controller.b_InitInputWhenGameStart = false;
        controller.frontCapsuleCollider = &nose;
        controller.RayCastWheels = {Ref<SceneObject>(frontRight), Ref<SceneObject>(frontLeft)};
        // The drive model stays off: the tests move the body themselves.
        controller.b_UseSlidingSystem = options.movingBody;
        c.controller = &controller;

        auto& driver = o.add<CarAI>();
        driver.myLayerMask = LayerMask::only(kWallLayer);
        driver.curveOvaidObstacle = Curve::linear(0, 0, 1, 1);
        driver.obj_pivotCheckCarCollisionFrontRight = &pivotFront;
        driver.obj_pivotCheckCarCollisionRearRight = &pivotRear;
        if (!options.cpu) driver.setEnabled(false);
        c.driver = &driver;

        auto& handOff = o.add<CheckOtherCarCollision>();
        handOff.car = &driver;
        handOff.CarTarget = c.aim;

        if (options.pathFollow) o.add<CarPathFollow>();
        return c;
    }

    // A static wall box on the wall layer.
    SceneObject& wall(Vec3 center, Vec3 size, Quat rotation = Quat(1, 0, 0, 0)) {
        SceneObject& w = scene().create("Wall");
        w.setLayer(kWallLayer);
        w.transform().setPositionAndRotation(center, rotation);
        w.add<BoxCollider>().setSize(size);
        return w;
    }

    // "Game_Manager" with a DifficultyManager.
    DifficultyManager& difficulty(std::vector<_difficulties> levels) {
        auto& manager = scene().create("Game_Manager").add<DifficultyManager>();
        manager.difficulties = std::move(levels);
        return manager;
    }

    // The aim's sideways offset.
    static float aimOffset(const StandInCar& c) { return c.aim->transform().localPosition().x; }
};

}  // namespace tarmac::ai_test
