#include "championship/championship_m.hpp"

#include "championship/championship_inventory.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

void championshipM::describe(FieldList<championshipM>& f) {
    f.field<&championshipM::champInventory>("champInventory");
    f.field<&championshipM::listChampionshipState>("listChampionshipState");
    f.field<&championshipM::currentSelectedChampionship>("currentSelectedChampionship");
    f.field<&championshipM::currentTrackInTheList>("currentTrackInTheList");
    f.field<&championshipM::listScore>("listScore");
    f.field<&championshipM::b_InitSave>("b_InitSave");
    f.field<&championshipM::b_GlobalSkidMark>("b_GlobalSkidMark");
}

void championshipM::Awake() {
    // A duplicate's object goes, but the rest of the creation still runs on it.
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        object().destroy();
    }
    b_GlobalSkidMark = true;
}

void championshipM::Start() { object().dontDestroyOnLoad(); }

std::optional<int> championshipM::currentTrackDifficulty() const {
    const championshipInventory* catalogue = champInventory.get();
    if (!catalogue || currentSelectedChampionship < 0 || currentTrackInTheList < 0) return std::nullopt;
    const auto championship = static_cast<std::size_t>(currentSelectedChampionship);
    if (championship >= catalogue->listOfChampionship.size()) return std::nullopt;
    const std::vector<int>& difficulties = catalogue->listOfChampionship[championship].AI_Difficulty;
    const auto track = static_cast<std::size_t>(currentTrackInTheList);
    if (track >= difficulties.size()) return std::nullopt;
    return difficulties[track];
}

}  // namespace tarmac
