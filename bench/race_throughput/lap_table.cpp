// The CPU lap-time table: every track of the scene list at every difficulty with every car
// kind, three-lap races of four cars of that kind on autopilot over a few seeds. The CPU cars
// are slots 1 to 3 (slot 0 drives with its template's own values, without difficulty offsets).
// Prints, per track, difficulty and car, the best and average lap, the lap length, the car's
// top speed T and the average lap speed as a share of T, the respawns per CPU car and the cars
// that did not finish; then, per track, the Expert and Easy averages over every car and how
// much slower Easy is.
//   race_lap_table [seeds] [laps]
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "app/race_run.hpp"
#include "platform/core/core.hpp"
#include "platform/data/content_dir.hpp"
#include "platform/data/scene_list.hpp"
#include "platform/data/template_library.hpp"
#include "race/inventory_car.hpp"
#include "race_throughput/race_world.hpp"
#include "track/track_generator.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::race_bench {
namespace {

constexpr const char* kLevels[] = {"Easy", "Medium", "Expert"};

struct Row {
    std::vector<float> laps;
    int unfinished = 0;
    int respawns = 0;
    float lapLength = 0;
    float top = 0;
};

std::string secondsText(float s) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f s", s);
    return b;
}

float average(const std::vector<float>& v) {
    return v.empty() ? 0.0f : std::accumulate(v.begin(), v.end(), 0.0f) / static_cast<float>(v.size());
}

// The car kinds of slot 0's list, by name, from the car data.
std::vector<std::string> carKinds(Engine& engine) {
    std::vector<std::string> names;
    auto* templates = engine.service<TemplateLibrary>();
    const SceneObject* data = templates ? templates->find("InventoryCar") : nullptr;
    const auto* inventory = data ? data->get<InventoryCar>() : nullptr;
    if (inventory && !inventory->inventoryItem.empty())
        for (const auto& car : inventory->inventoryItem[0].Cars) names.push_back(car ? car->name() : "?");
    return names;
}

int run(int seeds, int laps, const std::filesystem::path& dir) {
    Log quiet{64, false};
    const auto tracks = track::trackScenes(SceneList::load(findContentDir() / "build.json", "build.json", quiet));
    std::vector<std::string> kinds;
    {
        RaceWorld probe(dir, 1);
        kinds = carKinds(probe.engine);
    }
    std::printf("| Track | Difficulty | Car | Best lap | Average lap | Lap length | T (car) | Average lap speed / T | Respawns per CPU car | Unfinished |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    std::map<std::string, std::vector<float>> levelLaps;  // track + level: every CPU lap
    for (const auto& track : tracks) {
        for (int level = 0; level < 3; ++level) {
            for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
                Row row;
                for (int seed = 1; seed <= seeds; ++seed) {
                    RaceSetup setup;
                    setup.track = track;
                    setup.difficulty = level;
                    setup.laps = laps;
                    setup.seed = static_cast<std::uint64_t>(seed);
                    setup.choices.assign(4, static_cast<int>(kind));
                    RaceWorld world(dir, setup.seed);
                    if (!world.load(setup)) {
                        std::fprintf(stderr, "%s\n", world.problems.c_str());
                        return 1;
                    }
                    app::RaceOptions options = raceOptions(setup);
                    options.timeLimit = 200.0 * laps;
                    const app::RaceResult result = app::runRace(world.engine, options);
                    row.lapLength = world.lapLength();
                    row.top = std::max(row.top, world.fastestTopSpeed());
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
                auto& all = levelLaps[track + "/" + kLevels[level]];
                all.insert(all.end(), row.laps.begin(), row.laps.end());
                const char* name = kinds[kind].c_str();
                if (row.laps.empty()) {
                    std::printf("| %s | %s | %s | - | - | %.1f m | - | - | - | %d |\n", track.c_str(), kLevels[level], name,
                                row.lapLength, row.unfinished);
                    continue;
                }
                const float best = *std::min_element(row.laps.begin(), row.laps.end());
                const float mean = average(row.laps);
                std::printf("| %s | %s | %s | %s | %s | %.1f m | %.2f m/s | %.0f %% | %.2f | %d |\n", track.c_str(),
                            kLevels[level], name, secondsText(best).c_str(), secondsText(mean).c_str(), row.lapLength,
                            row.top, row.lapLength / mean / row.top * 100.0f,
                            static_cast<float>(row.respawns) / static_cast<float>(3 * seeds), row.unfinished);
                std::fflush(stdout);
            }
        }
    }
    std::printf("\n| Track | Expert average lap | Medium average lap | Easy average lap | Easy slower than Expert by |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const auto& track : tracks) {
        const float easy = average(levelLaps[track + "/Easy"]), medium = average(levelLaps[track + "/Medium"]),
                    expert = average(levelLaps[track + "/Expert"]);
        std::printf("| %s | %s | %s | %s | %.0f %% |\n", track.c_str(), secondsText(expert).c_str(),
                    secondsText(medium).c_str(), secondsText(easy).c_str(), expert > 0 ? (easy / expert - 1) * 100.0f : 0.0f);
    }
    return 0;
}

}  // namespace
}  // namespace tarmac::race_bench

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
    const int laps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const tarmac::race_bench::ScratchDir dir;
    return dir.path().empty() ? 1 : tarmac::race_bench::run(seeds, laps, dir.path());
}
