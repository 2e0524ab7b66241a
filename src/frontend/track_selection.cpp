/*
 * Puts the car-selection screen back in order when the player leaves track selection.
 * BackFromTrackSelection sets the player panels by game mode, then the second slot by player
 * count, and calls carSelection last. Mode and count come from the settings store, the extra-cars
 * area and its flags from the ObjectsReference object; without a store the panels and the slot
 * stay as they are.
 */
#include "frontend/track_selection.hpp"

#include "frontend/car_selection.hpp"
#include "frontend/obj_ref_main_menu.hpp"
#include "platform/core/core.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/text.hpp"
#include "race/settings_keys.hpp"

namespace tarmac {

namespace {

void show(const Ref<SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

// Looked up by name on each call; null when the object or its component is missing, which callers
// test.
objRef_MainMenu* objectsReference(Scene& scene) {
    auto holder = scene.find("ObjectsReference");
    return holder ? holder->get<objRef_MainMenu>() : nullptr;
}

}  // namespace

void TrackSelection::describe(FieldList<TrackSelection>& f) {
    f.field<&TrackSelection::J2>("J2");
    f.field<&TrackSelection::J3>("J3");
    f.field<&TrackSelection::J4>("J4");
    f.field<&TrackSelection::carSelection>("carSelection");
    f.field<&TrackSelection::button_Trial>("button_Trial");
    f.field<&TrackSelection::TextPlayer2>("TextPlayer2");
    f.field<&TrackSelection::Buttons_Choose_Car>("Buttons_Choose_Car");
}

void TrackSelection::describeMethods(MethodList<TrackSelection>& m) {
    m.method<&TrackSelection::BackFromTrackSelection>("BackFromTrackSelection");
    m.method<&TrackSelection::KVR_ActivateMoreThan4Cars>("KVR_ActivateMoreThan4Cars");
}

void TrackSelection::KVR_ActivateMoreThan4Cars() {
    objRef_MainMenu* references = objectsReference(scene());
    if (!references) return;
    // Both flags decide: showOnlyP1andP2 hides the area even when showMoreThan4Cars is set.
    show(references->carSelection_J4Plus, references->showMoreThan4Cars && !references->showOnlyP1andP2);
}

void TrackSelection::BackFromTrackSelection() {
    restorePanels();
    restoreSecondSlot();
    if (carSelection) carSelection->initCarSelectionFromTrackSelection();
}

void TrackSelection::restorePanels() {
    const auto* store = engine().service<SettingsStore>();
    if (!store) return;
    const std::string mode = store->getString(keys::WhichGameMode);
    objRef_MainMenu* references = objectsReference(scene());
    if (mode == keys::mode::Arcade || mode == keys::mode::Championship) {
        // Without extra cars, all three panels show whatever the player count, and the extra-cars
        // area is not touched here.
        if (references && !references->showMoreThan4Cars) {
            show(J2, true);
            show(J3, true);
            show(J4, true);
            return;
        }
        // Counts other than 1 and 2 leave the three panels as they are; the extra-cars area is
        // still updated below.
        const int players = store->getInt(keys::HowManyPlayers);
        if (players == 1) {
            show(J2, false);
            show(J3, false);
            show(J4, false);
        } else if (players == 2) {
            show(J2, true);
            show(J3, false);
            show(J4, false);
            if (references) show(references->J4Plus_J2_Camera3D, false);
        }
        KVR_ActivateMoreThan4Cars();
    } else if (mode == keys::mode::TimeTrial) {
        show(J2, false);
        show(J3, false);
        show(J4, false);
        if (references) show(references->carSelection_J4Plus, false);
    }
}

void TrackSelection::restoreSecondSlot() {
    const auto* store = engine().service<SettingsStore>();
    if (!store) return;
    const int players = store->getInt(keys::HowManyPlayers);
    // Not tied to the mode: one player makes the second slot a CPU car without choose buttons, two
    // make it P2 with them.
    if (players == 1) {
        show(button_Trial, true);
        if (TextPlayer2) TextPlayer2->text = "CPU";
        show(Buttons_Choose_Car, false);
    } else if (players == 2) {
        show(button_Trial, false);
        if (TextPlayer2) TextPlayer2->text = "P2";
        show(Buttons_Choose_Car, true);
        KVR_ActivateMoreThan4Cars();
    }
}

}  // namespace tarmac
