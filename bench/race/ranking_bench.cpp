// One frame of the lap counter's work with 4, 8 and 20 cars: the progress copies, the
// ranking with its position texts and the race clock text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/car_path_follow.hpp"
#include "platform/core/core.hpp"
#include "platform/ui/text.hpp"
#include "race/game_manager.hpp"
#include "race/inventory_global_prefs.hpp"
#include "race/lap_counter.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {
namespace {

// A race of `cars` cars set up in test mode (the scene's own cars race), counting.
struct RankingRace {
    Engine engine{EngineOptions{1.0 / 60.0, 3, false}};
    std::unique_ptr<SceneObject> prefsHolder = std::make_unique<SceneObject>("InventoryGlobalPrefs");
    LapCounter* counter = nullptr;
    std::vector<CarPathFollow*> followers;

    explicit RankingRace(int cars) {
        Scene& scene = engine.scene();
        auto& prefs = prefsHolder->add<InventoryGlobalPrefs>();
        prefs.inventoryItem.push_back(ItemGlobalPrefs{true, {}});
        for (int i = 0; i < cars; ++i) {
            auto& car = scene.create("Car_" + std::to_string(i + 1));
            car.setTag("Car");
            car.add<CarController>().playerNumber = i + 1;
            followers.push_back(&car.add<CarPathFollow>());
        }
        auto& line = scene.create("StartLine_lapCounter");
        counter = &line.add<LapCounter>();
        counter->Txt_P1 = &scene.create("Txt_P1").add<ui::Text>();
        counter->Txt_P2 = &scene.create("Txt_P2").add<ui::Text>();
        counter->Txt_Timer = &scene.create("Txt_Timer").add<ui::Text>();
        counter->trackLengthReference = 1000;
        auto gm = std::make_unique<SceneObject>("Game_Manager");
        auto& manager = gm->add<Game_Manager>();
        manager.howManyCarsInRace = cars;
        manager.inventoryItemList = &prefs;
        scene.adopt(std::move(gm));
        engine.runUntil([&] { return counter->initDone; }, 10);
        counter->startTimer = true;
    }

    // Every car moves on a little, each at its own pace, as in a race.
    void drive(int frame) {
        for (std::size_t i = 0; i < followers.size(); ++i) {
            CarPathFollow& f = *followers[i];
            f.progressDistance += 0.3f + 0.01f * static_cast<float>((i * 7 + static_cast<std::size_t>(frame)) % 13);
            if (f.progressDistance > 1000.0f) {
                f.progressDistance -= 1000.0f;
                ++f.iLapCounter;
            }
        }
    }
};

void BM_RankingFrame(benchmark::State& state) {
    RankingRace race(static_cast<int>(state.range(0)));
    if (!race.counter->initDone) {
        state.SkipWithError("the lap counter did not read the cars");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        race.drive(frame++);
        race.counter->Update();
        benchmark::DoNotOptimize(race.counter->carPosition.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RankingFrame)->Arg(4)->Arg(8)->Arg(20);

}  // namespace
}  // namespace tarmac
