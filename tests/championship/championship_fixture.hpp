#pragma once
// A championship without tracks: the catalogue, the manager on "championshipManager", and
// (for the board's side) a result board "Result_Championship" over a still lap counter whose
// per-car lists the test fills.
#include <string>
#include <vector>

#include "championship/championship_inventory.hpp"
#include "championship/championship_m.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/lap_counter.hpp"
#include "race/settings_keys.hpp"
#include "race/time_result.hpp"
#include "support/world.hpp"

namespace tarmac::test {

// A catalogue record of `tracks` tracks named after the championship: "C1_T0", "C1_T1"...
inline _Championship championshipOf(int number, int tracks, bool open) {
    _Championship c;
    c.championshipName = "Cup " + std::to_string(number);
    for (int t = 0; t < tracks; ++t) {
        c.scenesName.push_back("C" + std::to_string(number) + "_T" + std::to_string(t));
        c.TracksName.push_back("Track " + std::to_string(t));
        c.AI_Difficulty.push_back(t % 3);
    }
    c.UnlockChampionship = open;
    return c;
}

class ChampionshipWorld : public World {
public:
    ChampionshipWorld() : World({.physics = false, .audio = false}) {}

    // The catalogue and the manager, not yet started (the first frame starts them).
    championshipM& manager(const std::vector<_Championship>& catalogue) {
        auto& inventory = scene().create("Catalogue").add<championshipInventory>();
        inventory.listOfChampionship = catalogue;
        catalogue_ = &inventory;
        auto& m = scene().create("championshipManager").add<championshipM>();
        m.champInventory = &inventory;
        return m;
    }
    championshipInventory& catalogue() const { return *catalogue_; }

    // A board over a lap counter of `cars` cars that are all still racing.
    TimeResult& board(int cars) {
        auto& lap = scene().create("StartLine_lapCounter").add<LapCounter>();
        lap.setEnabled(false);
        lap.raceFinished.assign(static_cast<std::size_t>(cars), false);
        lap.carPosition.assign(static_cast<std::size_t>(cars), 0);
        lap.carTime.assign(static_cast<std::size_t>(cars), 0.0f);
        auto& b = scene().create("Result_Championship").add<TimeResult>();
        b.lapCounter = &lap;
        b.setEnabled(false);  // rows are added by the test, not by the board's own frames
        return b;
    }
    LapCounter& lapCounter() const { return *scene().find("StartLine_lapCounter")->get<LapCounter>(); }

    bool logged(const std::string& line) const {
        for (const auto& l : engine.log().lines())
            if (l.text == line) return true;
        return false;
    }

private:
    championshipInventory* catalogue_ = nullptr;
};

}  // namespace tarmac::test
