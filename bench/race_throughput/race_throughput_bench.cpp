// Headless race throughput: simulated seconds of racing per wall second, with 4, 8 and 20
// CPU cars on each shipped track. Each iteration loads a fresh race and runs it to the start
// untimed, then times a stretch of racing (laps set high so that nobody finishes in it).
// Run on one core: taskset -c 0 race_throughput_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/core.hpp"
#include "race_throughput/race_world.hpp"

namespace tarmac::race_bench {
namespace {

constexpr double kRacingSeconds = 30;
constexpr int kRacingFrames = static_cast<int>(kRacingSeconds / kStep + 0.5);

void BM_RaceThroughput(benchmark::State& state) {
    RaceSetup setup;
    setup.cars = static_cast<int>(state.range(0));
    setup.track = kShippedTracks.at(static_cast<std::size_t>(state.range(1)));
    setup.laps = 99;
    ScratchDir dir;
    double simulated = 0;
    std::unique_ptr<RaceWorld> world;
    for (auto _ : state) {
        state.PauseTiming();
        world.reset();  // the previous race is taken down untimed
        world = std::make_unique<RaceWorld>(dir.path(), setup.seed);
        if (!world->load(setup) || !world->runToStart() || static_cast<int>(world->cars().size()) != setup.cars) {
            state.SkipWithError((world->problems.empty() ? std::string("the grid is not complete") : world->problems).c_str());
            break;
        }
        state.ResumeTiming();
        world->engine.runFrames(kRacingFrames);
        simulated += kRacingSeconds;
    }
    state.counters["x_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["car_steps_per_s"] =
        benchmark::Counter(simulated / kStep * static_cast<double>(setup.cars), benchmark::Counter::kIsRate);
    state.SetLabel(setup.track);
}

void gridsAndTracks(benchmark::internal::Benchmark* b) {
    b->ArgNames({"cars", "track"});
    for (int cars : {4, 8, 20})
        for (int track = 0; track < static_cast<int>(kShippedTracks.size()); ++track) b->Args({cars, track});
}
BENCHMARK(BM_RaceThroughput)->Apply(gridsAndTracks)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace tarmac::race_bench
