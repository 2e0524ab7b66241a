#pragma once
// A headless race on a shipped track with a grid of any size up to 20 cars, every car driven
// by its CPU driver: the track is built with as many start positions and path targets as the
// grid needs, and the session manager is told the grid size before its first frame.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_setup.hpp"
#include "app/race_options.hpp"

namespace tarmac {
class CarController;
}

namespace tarmac::race_bench {

inline const std::vector<std::string> kShippedTracks{"Speedway", "Hairpins", "Hillside", "Dunes"};
inline constexpr double kStep = 0.02;

struct RaceSetup {
    std::string track = "Speedway";
    int cars = 4;
    int difficulty = 1;
    int laps = 3;
    std::uint64_t seed = 1;
    // Car choices of the first slots (one car template each); further slots race the first car.
    std::vector<int> choices{0, 1, 2, 3};
};

class RaceWorld {
public:
    // A fresh game whose settings live in `dataDir`.
    RaceWorld(const std::filesystem::path& dataDir, std::uint64_t seed);

    // Loads the track for the setup; false when it does not load or the grid is not complete.
    bool load(const RaceSetup& setup);
    // Runs frames until the race clock starts (the countdown), handing every car to its CPU
    // driver once the cars exist; false if it never starts.
    bool runToStart();
    // Cars on the grid, by slot.
    std::vector<CarController*> cars() const;
    // The fastest template top speed among the grid's cars.
    float fastestTopSpeed() const;
    float lapLength() const;

    app::Game game;
    Engine& engine;
    std::string problems;  // why the last load failed

private:
    void handOverToCpu();
    bool handedOver_ = false;
};

// A fresh folder under the temporary directory for the games' settings, removed at the end.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The options `tarmac race` would get for this setup, headless on autopilot.
app::RaceOptions raceOptions(const RaceSetup& setup);

}  // namespace tarmac::race_bench
