#include "championship/championship_m.hpp"

#include "platform/core/scene_object.hpp"

namespace tarmac {

void championshipM::describe(FieldList<championshipM>& f) {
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

}  // namespace tarmac
