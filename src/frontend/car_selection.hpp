#pragma once
// Car selection on the menu's car page: every grid slot has a display point in the menu's 3D
// backdrop where its chosen car stands, frozen and silent. Players 1 and 2 browse their car
// lists with their bound Left and Right inputs (keys, pad buttons, or a pad axis pushed past
// half-way, one step per push); CPU slots take a random car. Every change is stored at once
// under "Player_" + slot + "_CarLastSelection", which is what the race reads.
//
//   carSelection.initCarSelection(1);   // the page opens: stored choices, random CPU cars
//   carSelection.NextCar(0);            // an on-screen arrow of player 1
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/input/key_code.hpp"

namespace tarmac {

class InventoryCar;
class objRef_MainMenu;
namespace ui {
class EventSystem;
}

class CarSelection : public Component {
    TARMAC_COMPONENT(CarSelection)

    // One grid slot: its current choice (an index into the slot's car list) and where its car
    // is shown.
    struct _ListOfCars {
        int currentCarSelection = 0;
        Ref<SceneObject> pivotToSpawnCar;
        static void describe(FieldList<_ListOfCars>& f);
    };

    std::vector<_ListOfCars> ListOfCars;  // slot 0 is player 1
    Ref<ui::EventSystem> eventSystem;     // found on "EventSystem"
    // Connected pads as "name : index" (informative).
    std::vector<std::string> l_gamepadNames;
    // Per pad number - 1: an axis push is held (one push, one step).
    std::vector<bool> l_gamepadActivateJoystick;
    Ref<SceneObject> parentMenu;  // the car page: browsing works only while it is shown
    Ref<InventoryCar> inventoryItemCar;
    Ref<objRef_MainMenu> objectsReference;  // found on "ObjectsReference"
    // Writes the chosen car's name on the extra-cars labels of slots 1 and up.
    bool b_DisplayCarName = false;

    static void describe(FieldList<CarSelection>& f);
    static void describeMethods(MethodList<CarSelection>& m);

    void Start() override;
    void Update() override;

    // One cleared push latch per pad number that is connected now.
    void updateInputs();
    // Fills every slot's display: player 1's stored choice (reset to 0 when it is outside his
    // list), player 2's in a two-player game, a random car for every CPU slot. The argument is
    // not used.
    void initCarSelection(int NumberOfPlayer);
    // Shows the stored choice again on every display point that holds no car.
    void initCarSelectionFromTrackSelection();
    // Step a slot forward or back in its car list, wrapping round.
    void NextCar(int playerNumber);
    void lastCar(int playerNumber);
    // Stores the slot's current choice and shows that car on its display point.
    void LoadNewCar(int playerNumber);
    // The browse key that went down first this frame (in key-code order), or None.
    KeyCode FindTheKeyCodeUpdate() const;

    // The number of cars offered to a slot (0 without car data).
    int carCount(int slot) const;

private:
    const SceneObject* carTemplate(int slot, int index) const;
    // The car on its slot's display point; with `storeName`, also its name in the store and
    // on the extra-cars labels.
    void showCar(int slot, const SceneObject& source, bool storeName);
    void showGridOnBackdrop();
    void writeCarNameLabels(int slot, const std::string& carName);
    // Takes the stored choice of a player slot; a value outside the list is stored as 0.
    void restoreStoredChoice(int slot);
    void browsePadAxes();
    void browseKeys();
    void growLatches();
};

}  // namespace tarmac
