/*
 * Sets up a race, runs it and judges its outcome. The race stores the choices, loads the track,
 * measures the lap, lets the caller add to the scene and then runs to a result. The top speed read
 * from the car templates, together with the lap length, gives callers the shortest believable lap
 * for the per-car checks.
 */
#include "whole_race/whole_race_world.hpp"

#include <algorithm>
#include <numeric>

#include "app/game_components.hpp"
#include "platform/core/core.hpp"
#include "platform/core/waypoint_circuit.hpp"
#include "platform/data/template_library.hpp"
#include "race/inventory_car.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::whole_race_test {

// The content folder the usual way (TARMAC_CONTENT_DIR, else the source tree's); one physics
// step per frame, as `tarmac race` runs; no pictures planned, as races run for their results.
WholeRace::WholeRace(std::uint64_t seed)
    : GameWorld({.seed = seed, .step = 0.02, .presentation = false, .components = app::registerGameComponents}) {}

bool WholeRace::race(const app::RaceOptions& options, const std::function<void(Engine&)>& beforeRace) {
    // Stored before the load, so the scene starts with these choices already in the store.
    app::storeRaceChoices(store(), options);
    if (!engine.loadSceneNow(options.track)) return false;
    // Without the path or its circuit, lapLength keeps its earlier value, 0 in a new world.
    if (auto path = engine.scene().find("Track_Path"))
        if (auto* circuit = path->get<WaypointCircuit>()) lapLength = circuit->Length();
    if (beforeRace) beforeRace(engine);
    result = app::runRace(engine, options);
    return true;
}

app::RaceOptions raceOptions(const std::string& track, int difficulty, bool autopilot) {
    app::RaceOptions o;
    o.track = track;
    o.difficulty = difficulty;
    o.cars = kMixedGrid;
    o.laps = kLaps;
    o.headless = true;
    o.autopilot = autopilot;
    o.timeLimit = kRaceBound;
    return o;
}

float fastestTopSpeed(Engine& engine, const std::vector<int>& choices) {
    auto* templates = engine.service<TemplateLibrary>();
    const SceneObject* data = templates ? templates->find("InventoryCar") : nullptr;
    const auto* inventory = data ? data->get<InventoryCar>() : nullptr;
    float fastest = 0;
    if (!inventory) return fastest;
    // Stops at the shorter of the two lists, so surplus choices are ignored.
    for (std::size_t slot = 0; slot < choices.size() && slot < inventory->inventoryItem.size(); ++slot) {
        const auto& cars = inventory->inventoryItem[slot].Cars;
        // A negative choice becomes a huge index here and fails the range check below, so that
        // slot is skipped.
        const auto choice = static_cast<std::size_t>(choices[slot]);
        const auto* car = choice < cars.size() && cars[choice] ? cars[choice]->get<CarController>() : nullptr;
        if (car) fastest = std::max(fastest, car->MaxSpeed);
    }
    return fastest;
}

void expectCarFinished(const app::CarResult& car, double shortestLap, int laps, double lapBound) {
    SCOPED_TRACE("slot " + std::to_string(car.slot) + " (" + car.name + ")");
    // A failed ASSERT leaves only this function, so a caller looping over the cars still checks
    // the others.
    ASSERT_TRUE(car.finished) << car.laps.size() << " laps done, " << car.respawns << " respawns";
    EXPECT_GT(car.time, 0.0f);
    // With the defaults, 3 laps of 90 s allow 270 s.
    EXPECT_LE(car.time, laps * lapBound);
    ASSERT_EQ(car.laps.size(), static_cast<std::size_t>(laps));
    for (std::size_t i = 0; i < car.laps.size(); ++i) {
        // A lap faster than the route at the car's top speed (with room for cut corners and
        // slopes) was counted without being driven.
        EXPECT_GE(car.laps[i], shortestLap) << "lap " << i + 1;
    }
    // The laps must add up to the total time, with 0.05 s allowed for rounding.
    EXPECT_NEAR(std::accumulate(car.laps.begin(), car.laps.end(), 0.0f), car.time, 0.05f);
    EXPECT_LE(car.respawns, kRespawnsPerLap * laps);
}

std::string board(const app::RaceResult& result) { return "\n" + app::formatResultBoard(result); }

}  // namespace tarmac::whole_race_test
