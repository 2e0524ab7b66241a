#pragma once
// A headless game on the shipped content folder (support/game_world.hpp) with the component
// classes of the car, its drivers and the race session, 50 frames a second. Cars are placed
// from their templates on grounds built in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/ai_components.hpp"
#include "online/online_components.hpp"
#include "platform/data/data.hpp"
#include "race/inventory_car.hpp"
#include "race/register_camera_components.hpp"
#include "race/register_race_components.hpp"
#include "support/game_world.hpp"
#include "vehicle/car_controller.hpp"
#include "vehicle/tuning_readout.hpp"
#include "vehicle/vehicle_components.hpp"

namespace tarmac::content_test {

inline constexpr float kStep = 0.02f;
inline constexpr int kFramesPerSecond = 50;
inline constexpr int kWallLayer = 16;

// The cars the content ships, in the order of the grid slots' car lists.
inline const std::vector<std::string> kShippedCars{"Falcon", "Comet", "Hornet", "Spark", "Viper", "Mite"};

inline std::filesystem::path contentDir() { return test::sourceContentDir(); }

inline void registerContentComponents(ComponentRegistry& registry) {
    registerVehicleComponents(registry);
    registerAiComponents(registry);
    registerRaceComponents(registry);
    registerCameraComponents(registry);
    registerTuningReadout(registry);
    registerOnlineComponents(registry);  // the cars' networked child
}

// The car names every grid slot may pick, from the shipped car data, in list order and each once.
inline std::vector<std::string> shippedCarNames(TemplateLibrary& templates) {
    std::vector<std::string> names;
    const SceneObject* data = templates.find("InventoryCar");
    const InventoryCar* inventory = data ? data->get<InventoryCar>() : nullptr;
    if (!inventory) return names;
    for (const ItemCar& slot : inventory->inventoryItem)
        for (const auto& car : slot.Cars)
            if (car && std::find(names.begin(), names.end(), car->name()) == names.end()) names.push_back(car->name());
    return names;
}

// One headless game with its own settings directory; tests build their scene in it.
class ContentGame : public test::GameWorld {
public:
    ContentGame()
        : GameWorld({.seed = 5, .step = kStep, .contentDir = contentDir(), .components = registerContentComponents}) {}

    // A flat static ground at `height`, a square of `size` around `centre`, tagged as a
    // surface. A triangle mesh, as track surfaces are (rays against very large boxes are less
    // precise than the springs need).
    SceneObject& ground(std::string tag = "Asphalt", Vec3 centre = Vec3(0), float size = 400, float height = 0) {
        constexpr int kCells = 40;
        auto mesh = std::make_shared<TriangleMesh>();
        const float cell = size / kCells, half = size * 0.5f;
        for (int z = 0; z <= kCells; ++z)
            for (int x = 0; x <= kCells; ++x)
                mesh->vertices.push_back({centre.x - half + x * cell, height, centre.z - half + z * cell});
        const auto at = [](int x, int z) { return static_cast<std::uint32_t>(z * (kCells + 1) + x); };
        for (int z = 0; z < kCells; ++z)
            for (int x = 0; x < kCells; ++x) {
                mesh->indices.insert(mesh->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
                mesh->indices.insert(mesh->indices.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
            }
        SceneObject& o = scene().create("Ground_" + tag);
        o.setTag(std::move(tag));
        o.add<MeshCollider>().setMesh(mesh);
        return o;
    }

    // A copy of a car template standing at `position`, facing `heading` degrees about y, or
    // nullptr when there is no such car; its driver stays off and the bindings are not read
    // (the tests drive the on-screen flags).
    CarController* spawnCar(const std::string& name, Vec3 position = Vec3(0, 0.15f, 0), float heading = 0) {
        const SceneObject* source = templates().find(name);
        if (!source) return nullptr;
        SceneObject& car = scene().instantiate(*source, position, quatFromEuler(Vec3(0, heading, 0)));
        CarController* controller = car.get<CarController>();
        if (!controller) return nullptr;
        controller->b_InitInputWhenGameStart = false;
        controller->playerNumber = 1;
        return controller;
    }
};

class ContentWorld : public ::testing::Test, public ContentGame {};

}  // namespace tarmac::content_test
