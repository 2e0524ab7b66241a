/*
 * Shows the catalogue through a window of kSlots slots, where slot s holds championship
 * currentstartValue + s. Start places the window around the manager's stored choice; NextChamp and
 * LastChamp move it by one and redraw it through InitChampionship. fillSlot and clearSlot write
 * the widgets, with records from the inventory and the lock state from championshipM.
 * SelectANewChampionship turns a slot back into a catalogue index and, if the manager allows it,
 * stores the index there; KVR_LoadFirstChampionshipTrack passes no index of its own.
 */
#include "championship/v2_championship.hpp"

#include <algorithm>

#include "championship/championship_inventory.hpp"
#include "championship/championship_m.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/core.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace tarmac {

namespace {
void setActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}
// Gives null for an index outside the list, so one test by the caller covers both a list shorter
// than kSlots and an empty reference.
template <class T>
T* at(const std::vector<Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].get() : nullptr;
}
}  // namespace

void v2_Championship::describe(FieldList<v2_Championship>& f) {
    f.field<&v2_Championship::t_TestSlot>("t_TestSlot");
    f.field<&v2_Championship::g_TestSlot>("g_TestSlot");
    f.field<&v2_Championship::champManager>("champManager");
    f.field<&v2_Championship::_championshipInventory>("_championshipInventory");
    f.field<&v2_Championship::slot_01>("slot_01");
    f.field<&v2_Championship::Lock_01>("Lock_01");
    f.field<&v2_Championship::_Text>("_Text");
    f.field<&v2_Championship::currentstartValue>("currentstartValue");
    f.field<&v2_Championship::lastChampionship>("lastChampionship");
    f.field<&v2_Championship::nextChampionship>("nextChampionship");
    f.field<&v2_Championship::CheckModification>("CheckModification");
    f.field<&v2_Championship::eventSystem>("eventSystem");
    f.field<&v2_Championship::newSelectedObject_01>("newSelectedObject_01");
    f.field<&v2_Championship::newSelectedObject_02>("newSelectedObject_02");
    f.field<&v2_Championship::currentSelectedChampionship>("currentSelectedChampionship");
    f.field<&v2_Championship::objSelector>("objSelector");
    f.field<&v2_Championship::listTextTrackNumberInTheChamp>("listTextTrackNumberInTheChamp");
    f.field<&v2_Championship::listPadlock>("listPadlock");
    f.field<&v2_Championship::onlyOneTrack>("onlyOneTrack");
    f.field<&v2_Championship::moreThanOneTrack>("moreThanOneTrack");
    f.field<&v2_Championship::lastSelectedChampionship>("lastSelectedChampionship");
    f.field<&v2_Championship::btn_Validate>("btn_Validate");
    f.field<&v2_Championship::Grp_YesNo_Start>("Grp_YesNo_Start");
    f.field<&v2_Championship::audioClick>("audioClick");
    f.field<&v2_Championship::audioWrong>("audioWrong");
}

void v2_Championship::describeMethods(MethodList<v2_Championship>& m) {
    m.method<&v2_Championship::NextChamp>("NextChamp");
    m.method<&v2_Championship::LastChamp>("LastChamp");
    m.method<&v2_Championship::SelectANewChampionship>("SelectANewChampionship");
    m.method<&v2_Championship::KVR_LoadFirstChampionshipTrack>("KVR_LoadFirstChampionshipTrack");
    m.method<&v2_Championship::KVR_RememberChampionship>("KVR_RememberChampionship");
    m.method<&v2_Championship::KVR_SelectLastChampionship>("KVR_SelectLastChampionship");
    m.method<&v2_Championship::InitChampionship>("InitChampionship");
}

// Looks the manager up again by name and keeps the old reference when the object is not found. The
// inventory is taken from the manager only while none is set, so one assigned in the data stays.
void v2_Championship::refreshManager() {
    if (auto object = scene().find("championshipManager")) champManager = object->get<championshipM>();
    if (!_championshipInventory && champManager) _championshipInventory = champManager->champInventory;
}

int v2_Championship::championshipCount() const {
    return _championshipInventory ? _championshipInventory->championshipCount() : 0;
}

void v2_Championship::Start() {
    if (!champManager) refreshManager();
    else if (!_championshipInventory) _championshipInventory = champManager->champInventory;
    const championshipM* manager = championshipM::instance.get();
    int c = manager ? manager->currentSelectedChampionship : 0;
    // A stored choice past the catalogue's end (the catalogue shrank) opens on its last entry.
    if (c >= championshipCount()) c = std::max(0, championshipCount() - 1);
    // The first three choices keep the window at 0 and use their own slot; a later one sits in the
    // last slot. With six championships and c = 4, slot is 2 and currentstartValue is 2, so the
    // slots show 2, 3 and 4.
    const int slot = c <= 2 ? c : 2;
    currentstartValue = c <= 2 ? 0 : c - 2;
    InitChampionshipWhenScenStart(c);
    for (int s = 0; s < kSlots; ++s) setActive(objSelector[static_cast<std::size_t>(s)], s == slot);
    if (auto* button = at(slot_01, slot)) select(button);
    // Start only hides arrows; one that is still needed keeps the state the scene gave it.
    if (currentstartValue == 0) setActive(lastChampionship, false);
    // The right arrow only while there is something to its right.
    if (currentstartValue + kSlots >= championshipCount()) setActive(nextChampionship, false);
}

// startValue is the chosen championship, not the first one shown. The mapping must agree with the
// currentstartValue set in Start: 4 gives 2 + s for slot s, and anything below 3 gives s.
void v2_Championship::InitChampionshipWhenScenStart(int startValue) {
    for (int s = kSlots - 1; s >= 0; --s) {
        const int championship = startValue < 3 ? s : startValue - 2 + s;
        // A catalogue of fewer than three leaves the slots past its end empty.
        if (championship < championshipCount()) fillSlot(s, championship);
        else clearSlot(s);
    }
}

void v2_Championship::NextChamp() {
    // The window stops when its last slot holds the last championship: with five entries
    // currentstartValue ends at 2, since 2 + 3 < 5 is false. The page is redrawn even when it did
    // not move.
    if (currentstartValue + kSlots < championshipCount()) ++currentstartValue;
    InitChampionship(currentstartValue);
}

void v2_Championship::LastChamp() {
    if (currentstartValue - 1 >= 0) --currentstartValue;
    InitChampionship(currentstartValue);
}

// Redraws the arrows and slots for a window beginning at start. It does not store start, so
// callers pass currentstartValue, to which SelectANewChampionship adds the slot.
void v2_Championship::InitChampionship(int start) {
    if (start + kSlots < championshipCount()) {
        setActive(nextChampionship, true);
    } else {
        setActive(nextChampionship, false);
        select(newSelectedObject_02.get());
    }
    // With three championships or fewer both arrows are hidden at start 0, and this selection is
    // made after the one for the right arrow.
    if (start == 0) {
        setActive(lastChampionship, false);
        select(newSelectedObject_01.get());
    } else {
        setActive(lastChampionship, true);
    }
    // fillSlot reads champManager for the padlocks, so the reference is renewed before the slots
    // are filled.
    refreshManager();
    for (int s = 0; s < kSlots; ++s) {
        if (start + s >= 0 && start + s < championshipCount()) fillSlot(s, start + s);
        else clearSlot(s);
    }
}

// Without a record the slot is left as it was; emptying it is the job of clearSlot.
void v2_Championship::fillSlot(int slot, int championship) {
    const _Championship* record = _championshipInventory ? _championshipInventory->championship(championship) : nullptr;
    if (!record) return;
    if (SceneObject* button = at(slot_01, slot)) {
        button->setActive(true);
        // The scale is set on every fill because the same button serves championships with
        // different icon sizes.
        button->transform().setLocalScale({record->championshipIconSize.x, record->championshipIconSize.y, 1});
        if (auto* image = button->get<ui::Image>()) image->sprite = record->championshipIconOn;
    }
    if (ui::Text* title = at(_Text, slot)) title->text = record->championshipName;
    if (ui::Text* count = at(listTextTrackNumberInTheChamp, slot)) {
        const std::size_t tracks = record->TracksName.size();
        // The singular word also serves zero: the defaults give "0 Track", "1 Track" and "4
        // Tracks".
        count->text = std::to_string(tracks) + " " + (tracks < 2 ? onlyOneTrack : moreThanOneTrack);
    }
    // With no manager to ask, the championship shows as locked.
    const bool locked = !(champManager && champManager->isUnlocked(championship));
    if (SceneObject* padlock = at(listPadlock, slot)) padlock->setActive(locked);
}

// The button is deactivated as well as the texts emptied, and fillSlot activates it again when the
// slot gets a championship.
void v2_Championship::clearSlot(int slot) {
    if (ui::Text* title = at(_Text, slot)) title->text.clear();
    if (ui::Text* count = at(listTextTrackNumberInTheChamp, slot)) count->text.clear();
    if (SceneObject* button = at(slot_01, slot)) button->setActive(false);
    if (SceneObject* padlock = at(listPadlock, slot)) padlock->setActive(false);
}

// slotValue counts from the window's start: slot 1 with currentstartValue 2 means championship 3.
// This component's currentSelectedChampionship changes even when the choice is refused, the
// manager's only once both tests have passed.
void v2_Championship::SelectANewChampionship(int slotValue) {
    currentSelectedChampionship = currentstartValue + slotValue;
    log().info(std::to_string(currentSelectedChampionship));
    championshipM* manager = champManager.get();
    if (manager && manager->isUnlocked(currentSelectedChampionship) && manager->canBeStarted(currentSelectedChampionship)) {
        manager->currentSelectedChampionship = currentSelectedChampionship;
        // Keeps the slot, not the catalogue index, because KVR_SelectLastChampionship uses it to
        // find the button again.
        lastSelectedChampionship = slotValue;
        setActive(Grp_YesNo_Start, true);
        select(btn_Validate.get());
        if (audioClick) audioClick->Play();
        log().info("Championship can be played");
        return;
    }
    log().info("Championship can't be played");
    if (audioWrong) audioWrong->Play();
}

void v2_Championship::KVR_LoadFirstChampionshipTrack() {
    if (champManager) champManager->AsynchronousLoad();
}

void v2_Championship::KVR_SelectLastChampionship() {
    if (auto* button = at(slot_01, lastSelectedChampionship)) select(button);
}

// Moves the UI selection to object; null leaves it where it was. An unset eventSystem is looked up
// by name on each call and not stored.
void v2_Championship::select(SceneObject* object) {
    if (!object) return;
    SceneObject* events = eventSystem.get();
    Ref<SceneObject> found;
    if (!events) {
        found = scene().find("EventSystem");
        events = found.get();
    }
    if (events)
        if (auto* selection = events->get<ui::EventSystem>()) selection->SetSelectedGameObject(object);
}

}  // namespace tarmac
