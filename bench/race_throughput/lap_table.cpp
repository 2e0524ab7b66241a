// The CPU lap-time table: every shipped track at every difficulty, three-lap races of four
// cars (one car template per slot) on autopilot over a few seeds. The CPU cars are slots 1 to
// 3 (slot 0 drives with its template's own values, without difficulty offsets). Prints, per
// track and difficulty, the best and average lap, the lap length, the top speed T of the
// fastest car and the average lap speed as a share of T; also the fastest speed any car
// reached.
//   race_lap_table [seeds]
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "app/race_run.hpp"
#include "platform/core/core.hpp"
#include "race_throughput/race_world.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::race_bench {
namespace {

constexpr const char* kLevels[] = {"Easy", "Medium", "Expert"};

// Watches the fastest forward speed of any car, frame by frame.
class PeakSpeed : public Component {
    TARMAC_COMPONENT(PeakSpeed)
    float peak = 0;
    void Update() override {
        for (auto* car : scene().findComponents<CarController>()) peak = std::max(peak, car->_localVelovity());
    }
};

struct Row {
    std::vector<float> laps;
    int unfinished = 0;
    int respawns = 0;
    float lapLength = 0;
    float top = 0;
    float peak = 0;
};

std::string secondsText(float s) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f s", s);
    return b;
}

int run(int seeds, const std::filesystem::path& dir) {
    std::printf("| Track | Difficulty | Best lap | Average lap | Lap length | T (fastest car) | Average lap speed / T | Fastest speed seen | Respawns per CPU car | Unfinished |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (const auto& track : kShippedTracks) {
        for (int level = 0; level < 3; ++level) {
            Row row;
            for (int seed = 1; seed <= seeds; ++seed) {
                RaceSetup setup;
                setup.track = track;
                setup.difficulty = level;
                setup.seed = static_cast<std::uint64_t>(seed);
                RaceWorld world(dir, setup.seed);
                if (!world.load(setup)) {
                    std::fprintf(stderr, "%s\n", world.problems.c_str());
                    return 1;
                }
                auto& peak = world.engine.scene().create("PeakSpeed").add<PeakSpeed>();
                Ref<PeakSpeed> watch = &peak;
                app::RaceOptions options = raceOptions(setup);
                options.timeLimit = 400;
                const app::RaceResult result = app::runRace(world.engine, options);
                row.lapLength = world.lapLength();
                row.top = std::max(row.top, world.fastestTopSpeed());
                if (watch) row.peak = std::max(row.peak, watch->peak);
                for (const auto& car : result.cars) {
                    if (car.slot == 0) continue;
                    row.respawns += car.respawns;
                    if (!car.finished) {
                        ++row.unfinished;
                        continue;
                    }
                    row.laps.insert(row.laps.end(), car.laps.begin(), car.laps.end());
                }
            }
            if (row.laps.empty()) {
                std::printf("| %s | %s | - | - | %.1f m | - | - | - | - | %d |\n", track.c_str(), kLevels[level],
                            row.lapLength, row.unfinished);
                continue;
            }
            const float best = *std::min_element(row.laps.begin(), row.laps.end());
            const float average = std::accumulate(row.laps.begin(), row.laps.end(), 0.0f) / static_cast<float>(row.laps.size());
            const float share = row.lapLength / average / row.top;
            std::printf("| %s | %s | %s | %s | %.1f m | %.2f m/s | %.0f %% | %.2f m/s | %.2f | %d |\n", track.c_str(),
                        kLevels[level], secondsText(best).c_str(), secondsText(average).c_str(), row.lapLength, row.top,
                        share * 100.0f, row.peak, static_cast<float>(row.respawns) / static_cast<float>(3 * seeds),
                        row.unfinished);
            std::fflush(stdout);
        }
    }
    return 0;
}

}  // namespace
}  // namespace tarmac::race_bench

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const tarmac::race_bench::ScratchDir dir;
    return dir.path().empty() ? 1 : tarmac::race_bench::run(seeds, dir.path());
}
