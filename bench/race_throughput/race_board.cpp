// Not a benchmark: races one headless grid of any size up to 20 CPU cars to the finish and
// prints its result board as JSON without the wall time, so that two builds or two physics
// settings (TARMAC_PHYSICS_FAST, TARMAC_PHYSICS_FAST_OFF) can be compared with diff.
//   race_board TRACK CARS SEED [LAPS]
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/race_run.hpp"
#include "race_throughput/race_world.hpp"

namespace tarmac::race_bench {
namespace {

int run(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: race_board TRACK CARS SEED [LAPS]\n");
        return 2;
    }
    RaceSetup setup;
    setup.track = argv[1];
    setup.cars = std::atoi(argv[2]);
    setup.seed = std::strtoull(argv[3], nullptr, 10);
    if (argc > 4) setup.laps = std::atoi(argv[4]);
    if (setup.cars < 1 || setup.cars > 20) {
        std::fprintf(stderr, "race_board: CARS runs from 1 to 20\n");
        return 2;
    }
    ScratchDir dir;
    RaceWorld world(dir.path(), setup.seed);
    if (!world.load(setup)) {
        std::fprintf(stderr, "race_board: %s\n", world.problems.c_str());
        return 1;
    }
    const app::RaceResult result = app::runRace(world.engine, raceOptions(setup));
    nlohmann::json board = app::resultJson(result);
    board.erase("wall_seconds");
    std::printf("%s\n", board.dump(2).c_str());
    return result.allFinished ? 0 : 1;
}

}  // namespace
}  // namespace tarmac::race_bench

int main(int argc, char** argv) { return tarmac::race_bench::run(argc, argv); }
