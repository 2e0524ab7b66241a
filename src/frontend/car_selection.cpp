/*
 * Steps each slot through its car list and keeps a frozen copy of the chosen car on the slot's
 * display point. A change of choice runs through LoadNewCar, which stores the index, clears the
 * display and passes the template to showCar; the first backdrop fill calls showCar directly and
 * stores nothing. While parentMenu is active, Update polls the pad axes and then the keys, and
 * both paths end in NextCar or lastCar. Slots count from 0, players and pads in bindings from 1.
 * Without a settings store cars can still be shown, but no browsing input is read.
 */
#include "frontend/car_selection.hpp"

#include <array>
#include <string_view>

#include "frontend/display_car.hpp"
#include "frontend/obj_ref_main_menu.hpp"
#include "platform/core/core.hpp"
#include "platform/input/input.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "race/inventory_car.hpp"
#include "race/settings_keys.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

namespace {

// The comparisons with this limit are strict, so a reading of exactly 0.5 neither starts a push
// nor releases one.
constexpr float kAxisPush = 0.5f;
// Pads 1 and 2 browse for players 1 and 2; later pads are not read here.
constexpr int kBrowsingPads = 2;
// Axes are numbered from 1, so the names tried end in Axis1 to Axis10.
constexpr int kAxesPerPad = 10;

// The player number counts from 1 here, unlike the slot numbers: slot 0 reads the bindings of
// player 1.
std::string bindingOf(const SettingsStore& store, int player, std::string_view device, std::string_view action) {
    return store.getString(keys::binding(player, device, action));
}

}  // namespace

// The quoted names are independent of the C++ identifiers: renaming a member leaves its registered
// name as it was, here and in the two functions below.
void CarSelection::_ListOfCars::describe(FieldList<_ListOfCars>& f) {
    f.field<&_ListOfCars::currentCarSelection>("currentCarSelection");
    f.field<&_ListOfCars::pivotToSpawnCar>("pivotToSpawnCar");
}

void CarSelection::describe(FieldList<CarSelection>& f) {
    f.field<&CarSelection::ListOfCars>("ListOfCars");
    f.field<&CarSelection::eventSystem>("eventSystem");
    f.field<&CarSelection::l_gamepadNames>("l_gamepadNames");
    f.field<&CarSelection::l_gamepadActivateJoystick>("l_gamepadActivateJoystick");
    f.field<&CarSelection::parentMenu>("parentMenu");
    f.field<&CarSelection::inventoryItemCar>("inventoryItemCar");
    f.field<&CarSelection::objectsReference>("objectsReference");
    f.field<&CarSelection::b_DisplayCarName>("b_DisplayCarName");
}

void CarSelection::describeMethods(MethodList<CarSelection>& m) {
    m.method<&CarSelection::initCarSelection>("initCarSelection");
    m.method<&CarSelection::initCarSelectionFromTrackSelection>("initCarSelectionFromTrackSelection");
    m.method<&CarSelection::NextCar>("NextCar");
    m.method<&CarSelection::lastCar>("lastCar");
    m.method<&CarSelection::LoadNewCar>("LoadNewCar");
    m.method<&CarSelection::updateInputs>("updateInputs");
}

void CarSelection::Start() {
    SceneObject* events = scene().find("EventSystem").get();
    // This overwrites the field even when nothing is found, while objectsReference below is
    // replaced only by a successful lookup and otherwise keeps the value it had.
    eventSystem = events ? events->get<ui::EventSystem>() : nullptr;
    if (!eventSystem) log().warning("KVR Creator : You need an EventSystem gameObject on your scene");
    updateInputs();
    if (auto holder = scene().find("ObjectsReference"))
        if (auto* references = holder->get<objRef_MainMenu>()) objectsReference = references;
    showGridOnBackdrop();
}

// Until the car page fills the displays, the backdrop shows the stored choices (or, for a slot
// never chosen, a car of its own so that a first start shows the range), storing nothing: the
// menu behind the hub is a grid, not an empty straight.
void CarSelection::showGridOnBackdrop() {
    const auto* store = engine().service<SettingsStore>();
    for (std::size_t p = 0; p < ListOfCars.size(); ++p) {
        const SceneObject* display = ListOfCars[p].pivotToSpawnCar.get();
        const int slot = static_cast<int>(p);
        const int n = carCount(slot);
        // A display that already has children is left alone. An empty car list must be ruled out
        // here, because slot % n below would divide by zero.
        if (!display || !display->children().empty() || n == 0) continue;
        const std::string key = keys::carLastSelection(slot);
        // The -1 means no stored choice and fails the range test just as an index past the list
        // does. With 4 cars, slot 5 without a usable choice shows car 5 % 4 = 1, while a stored 3
        // is shown as it is. currentCarSelection is not touched.
        const int stored = store && store->hasKey(key) ? store->getInt(key) : -1;
        if (const SceneObject* source = carTemplate(slot, stored >= 0 && stored < n ? stored : slot % n))
            showCar(slot, *source, false);
    }
}

// Besides matching the list to the pad count, this drops every held push, so a stick still pushed
// when it runs counts as a new push.
void CarSelection::updateInputs() {
    const auto* input = engine().service<Input>();
    l_gamepadActivateJoystick.assign(input ? input->padNames().size() : 0, false);
}

// A pad connected after the page's first frame gets its latch when it first shows up, so
// that its stick steps once per push like the others.
void CarSelection::growLatches() {
    // The list only grows here, so pushes already held keep their latches. After a pad disappears
    // it can be longer than the list of pad names.
    const auto* input = engine().service<Input>();
    if (input && input->padNames().size() > l_gamepadActivateJoystick.size())
        l_gamepadActivateJoystick.resize(input->padNames().size(), false);
}

// Missing car data, a negative slot and a slot past the lists all give 0, so a caller can check an
// index against this one result.
int CarSelection::carCount(int slot) const {
    if (!inventoryItemCar || slot < 0) return 0;
    const auto& lists = inventoryItemCar->inventoryItem;
    return slot < static_cast<int>(lists.size()) ? static_cast<int>(lists[static_cast<std::size_t>(slot)].Cars.size())
                                                 : 0;
}

// Null means either an index outside the list or an entry that holds no object, so callers must
// test the result. The carCount check also guarantees that inventoryItemCar is set before it is
// dereferenced below.
const SceneObject* CarSelection::carTemplate(int slot, int index) const {
    if (index < 0 || index >= carCount(slot)) return nullptr;
    return inventoryItemCar->inventoryItem[static_cast<std::size_t>(slot)].Cars[static_cast<std::size_t>(index)].get();
}

void CarSelection::NextCar(int playerNumber) {
    if (playerNumber < 0 || playerNumber >= static_cast<int>(ListOfCars.size())) return;
    const int n = carCount(playerNumber);
    int& current = ListOfCars[static_cast<std::size_t>(playerNumber)].currentCarSelection;
    // With 3 cars the choice runs 0, 1, 2, 0. The test on n keeps the remainder from dividing by
    // zero.
    current = n > 0 ? (current + 1) % n : 0;
    LoadNewCar(playerNumber);
}

void CarSelection::lastCar(int playerNumber) {
    if (playerNumber < 0 || playerNumber >= static_cast<int>(ListOfCars.size())) return;
    const int n = carCount(playerNumber);
    int& current = ListOfCars[static_cast<std::size_t>(playerNumber)].currentCarSelection;
    // With 3 cars, stepping back from 0 gives 2. With none it gives -1, which the next line turns
    // into 0.
    current = current - 1 < 0 ? n - 1 : current - 1;
    if (current < 0) current = 0;  // an empty list has no last car
    LoadNewCar(playerNumber);
}

void CarSelection::LoadNewCar(int playerNumber) {
    if (playerNumber < 0 || playerNumber >= static_cast<int>(ListOfCars.size())) return;
    const auto& entry = ListOfCars[static_cast<std::size_t>(playerNumber)];
    auto* store = engine().service<SettingsStore>();
    // The index is stored before the display point and the template are checked, so the choice is
    // kept even where no car can be shown.
    if (store) store->setInt(keys::carLastSelection(playerNumber), entry.currentCarSelection);

    SceneObject* display = entry.pivotToSpawnCar.get();
    if (!display) return;
    // Everything under the display point goes, not just a car, so nothing lasting can be hung
    // there. This comes before the template lookup, so a slot whose index matches no car does not
    // keep showing the previous one.
    for (const auto& child : display->children()) child->destroy();

    const SceneObject* source = carTemplate(playerNumber, entry.currentCarSelection);
    if (!source) {
        log().warning("KVR Creator : You need to add a car on slot " + std::to_string(entry.currentCarSelection) +
                      " for player " + std::to_string(playerNumber + 1) +
                      ". GameObject ''CheckCarSelection'' on the Hierarchy (Hierarchy: Canvas_MainMenu -> "
                      "CheckCarSelection)");
        return;
    }
    showCar(playerNumber, *source, true);
}

// The slot must exist and its display point must be set, since both are used unchecked; LoadNewCar
// and showGridOnBackdrop test this before they call.
void CarSelection::showCar(int slot, const SceneObject& source, bool storeName) {
    SceneObject& display = *ListOfCars[static_cast<std::size_t>(slot)].pivotToSpawnCar;
    SceneObject& car = hangOnDisplay(display, frozenDisplayCopy(source));
    if (!storeName) return;
    // The name is read from the copy, from which frozenDisplayCopy has removed "(Clone)", so the
    // store and the labels get the same plain name.
    if (auto* store = engine().service<SettingsStore>()) store->setString(keys::carName(slot), car.name());
    writeCarNameLabels(slot, car.name());
}

void CarSelection::writeCarNameLabels(int slot, const std::string& carName) {
    if (!b_DisplayCarName || slot < 1 || !objectsReference) return;
    SceneObject* area = objectsReference->carSelection_J4Plus.get();
    if (!area) return;
    // Slots count from 0 and the marks from 1, so slot 1 looks for elements with "J2" in their
    // name. The text is sought only on the first child of such an element; if that child has no
    // Text, the element is passed over.
    const std::string mark = "J" + std::to_string(slot + 1);
    for (auto* image : area->getAllInChildren<ui::Image>(true)) {
        SceneObject& holder = image->object();
        if (&holder == area) continue;  // the elements under the area, not its own panel
        if (holder.name().find(mark) == std::string::npos || holder.children().empty()) continue;
        if (auto* label = holder.children().front()->get<ui::Text>()) label->text = carName;
    }
}

// The slot must exist in ListOfCars, which initCarSelection makes sure of. Without a store or a
// stored key the current choice stays. With 4 cars a stored 3 is taken, while 4 or -1 becomes 0
// both in the store and in memory. Nothing is shown until the caller runs LoadNewCar.
void CarSelection::restoreStoredChoice(int slot) {
    const auto* storeRead = engine().service<SettingsStore>();
    if (!storeRead) return;
    const std::string key = keys::carLastSelection(slot);
    if (!storeRead->hasKey(key)) return;
    const int stored = storeRead->getInt(key);
    int& current = ListOfCars[static_cast<std::size_t>(slot)].currentCarSelection;
    if (stored >= 0 && stored < carCount(slot)) {
        current = stored;
    } else {
        engine().service<SettingsStore>()->setInt(key, 0);
        current = 0;
    }
}

void CarSelection::initCarSelection(int /*NumberOfPlayer*/) {
    if (ListOfCars.empty()) return;
    restoreStoredChoice(0);
    LoadNewCar(0);

    // A number is drawn for every slot, even one that will not use it, so the count of draws
    // depends on the number of slots and not on the number of players.
    std::vector<int> drawn(ListOfCars.size(), 0);
    for (std::size_t p = 0; p < drawn.size(); ++p) {
        const int n = carCount(static_cast<int>(p));
        drawn[p] = static_cast<int>(random().index(static_cast<std::uint32_t>(n)));
    }
    const auto* store = engine().service<SettingsStore>();
    // Without a store the count is 0, which leaves slot 1 alone but still gives slots 2 and up
    // their drawn cars.
    const int players = store ? store->getInt(keys::HowManyPlayers) : 0;
    for (std::size_t p = 1; p < ListOfCars.size(); ++p) {
        const int slot = static_cast<int>(p);
        if (slot == 1 && players == 2) {
            restoreStoredChoice(1);
        } else if (slot >= 2 || players == 1) {
            ListOfCars[p].currentCarSelection = drawn[p];
        } else {
            continue;  // a player count the menu never stores: the slot is left as it is
        }
        LoadNewCar(slot);
    }
}

void CarSelection::initCarSelectionFromTrackSelection() {
    const auto* store = engine().service<SettingsStore>();
    for (std::size_t p = 0; p < ListOfCars.size(); ++p) {
        const SceneObject* display = ListOfCars[p].pivotToSpawnCar.get();
        if (!display || !display->children().empty()) continue;
        const int slot = static_cast<int>(p);
        // LoadNewCar writes this field back to the store, so the stored index has to be copied in
        // first; otherwise the older choice in memory would replace it.
        ListOfCars[p].currentCarSelection = store ? store->getInt(keys::carLastSelection(slot)) : 0;
        LoadNewCar(slot);
    }
}

// Bindings are stored as text, so keys are compared by name. Both players' bindings are searched
// whatever the player count; browseKeys then decides whose slot moves.
KeyCode CarSelection::FindTheKeyCodeUpdate() const {
    const auto* input = engine().service<Input>();
    const auto* store = engine().service<SettingsStore>();
    if (!input || !input->anyWentDown()) return KeyCode::None;
    std::vector<std::string> browseNames;
    if (store)
        for (int player = 1; player <= 2; ++player)
            for (auto device : {keys::device::Desktop, keys::device::Pad})
                for (auto action : {keys::action::Left, keys::action::Right}) {
                    std::string name = bindingOf(*store, player, device, action);
                    // An empty binding is left out, so that it can never be what a key matches.
                    if (!name.empty()) browseNames.push_back(std::move(name));
                }
    browseNames.emplace_back(keyName(KeyCode::LeftArrow));
    browseNames.emplace_back(keyName(KeyCode::RightArrow));
    for (KeyCode code : allKeyCodes()) {
        if (!input->wentDown(code)) continue;
        // A pad button also goes down under its any-pad code, which comes first in code order
        // and is never a binding: it would hide every pad button.
        if (padOf(code) == 0 && padButtonIndex(code) >= 0) continue;
        const std::string_view name = keyName(code);
        for (const auto& wanted : browseNames)
            if (name == wanted) return code;
        return KeyCode::None;  // the first key down decides, even when it browses nothing
    }
    return KeyCode::None;
}

void CarSelection::Update() {
    if (!parentMenu || !parentMenu->activeInHierarchy()) return;
    // This has to come before browsePadAxes, which reads no pad beyond the end of the latch list.
    growLatches();
    browsePadAxes();
    browseKeys();
}

void CarSelection::browsePadAxes() {
    const auto* input = engine().service<Input>();
    const auto* store = engine().service<SettingsStore>();
    if (!input || !store) return;
    // Player 2's pad browses only when there is a player 2, as his keys do: in a one-player
    // game slot 1 is a CPU car.
    const int players = store->getInt(keys::HowManyPlayers) == 2 ? 2 : 1;
    // The smallest of the three limits wins: two connected pads in a one-player game give min(2,
    // 1, 2) = 1, so only the first pad is read.
    const int pads = std::min<int>({kBrowsingPads, players, static_cast<int>(l_gamepadActivateJoystick.size())});
    for (int g = 0; g < pads; ++g) {
        const auto& names = input->padNames();
        // The index check is needed because the latch list can be longer than the list of names.
        // An entry with an empty name is skipped too.
        if (g >= static_cast<int>(names.size()) || names[static_cast<std::size_t>(g)].empty()) continue;
        const int player = g + 1;
        const std::string padRight = bindingOf(*store, player, keys::device::Pad, keys::action::Right);
        const std::string padLeft = bindingOf(*store, player, keys::device::Pad, keys::action::Left);
        const std::string player1Left = bindingOf(*store, 1, keys::device::Pad, keys::action::Left);
        const std::string player2Left = bindingOf(*store, 2, keys::device::Pad, keys::action::Left);
        for (int a = 1; a <= kAxesPerPad; ++a) {
            // For g = 1 and a = 4 this gives "Joystick2Axis4". A pad axis binding must be stored
            // in exactly this form, since the two are compared as text.
            const std::string axisName = "Joystick" + std::to_string(player) + "Axis" + std::to_string(a);
            const float value = input->axis(axisName);
            // A vector<bool> hands out a proxy, so assigning to latch changes the element itself.
            // The latch belongs to the pad, not to the axis being read.
            std::vector<bool>::reference latch = l_gamepadActivateJoystick[static_cast<std::size_t>(g)];
            // With Left and Right bound to one axis, a reading of 0.7 steps once and sets the
            // latch, further frames at 0.7 do nothing, and a raw reading of 0.2 clears it for the
            // next push.
            if (value > kAxisPush && !latch && padRight == axisName) {
                latch = true;
                NextCar(g);
                continue;
            }
            if (value < -kAxisPush && !latch && padLeft == axisName) {
                latch = true;
                lastCar(g);
                continue;
            }
            const float raw = input->axisRaw(axisName);
            if (raw > -kAxisPush && raw < kAxisPush && latch && (player1Left == axisName || player2Left == axisName))
                latch = false;
        }
    }
}

void CarSelection::browseKeys() {
    const auto* input = engine().service<Input>();
    const auto* store = engine().service<SettingsStore>();
    if (!input || !store || !input->anyWentDown()) return;
    const KeyCode k = FindTheKeyCodeUpdate();
    // The names are rebuilt before the early return below, so a key press that browses nothing
    // refreshes them as well.
    l_gamepadNames.clear();
    const auto& names = input->padNames();
    for (std::size_t m = 0; m < names.size(); ++m) l_gamepadNames.push_back(names[m] + " : " + std::to_string(m));
    if (k == KeyCode::None) return;

    const std::string_view name = keyName(k);
    const bool twoPlayers = store->getInt(keys::HowManyPlayers) == 2;
    // Each player's bindings are tested against the same key, so in a two-player game a key bound
    // for both moves both slots in one frame.
    for (int q = 1; q <= (twoPlayers ? 2 : 1); ++q) {
        const int slot = q - 1;
        const std::string desktopLeft = bindingOf(*store, q, keys::device::Desktop, keys::action::Left);
        const std::string desktopRight = bindingOf(*store, q, keys::device::Desktop, keys::action::Right);
        // Player 1 can always browse with the arrow keys as well as with his bindings.
        const bool arrowLeft = q == 1 && desktopLeft != keyName(KeyCode::LeftArrow) && k == KeyCode::LeftArrow;
        const bool arrowRight = q == 1 && desktopRight != keyName(KeyCode::RightArrow) && k == KeyCode::RightArrow;
        if (name == desktopLeft || arrowLeft) lastCar(slot);
        if (name == desktopRight || arrowRight) NextCar(slot);
        if (name == bindingOf(*store, q, keys::device::Pad, keys::action::Left)) lastCar(slot);
        if (name == bindingOf(*store, q, keys::device::Pad, keys::action::Right)) NextCar(slot);
    }
}

}  // namespace tarmac
