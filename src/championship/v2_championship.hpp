#pragma once
// The championship choice page of the menu: three championships at a time, each slot with
// its icon, title, number of tracks and a padlock while locked; arrows page through the
// catalogue one championship at a time. Choosing an open championship asks for confirmation.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class championshipM;
class championshipInventory;
class AudioSource;
namespace ui {
class Text;
}  // namespace ui

class v2_Championship : public Component {
    TARMAC_COMPONENT(v2_Championship)

    static constexpr int kSlots = 3;

    Ref<ui::Text> t_TestSlot;      // not read
    Ref<SceneObject> g_TestSlot;   // not read
    Ref<championshipM> champManager;
    Ref<championshipInventory> _championshipInventory;
    std::vector<Ref<SceneObject>> slot_01 = std::vector<Ref<SceneObject>>(kSlots);  // the slot buttons
    std::vector<Ref<SceneObject>> Lock_01 = std::vector<Ref<SceneObject>>(kSlots);  // not read
    std::vector<Ref<ui::Text>> _Text = std::vector<Ref<ui::Text>>(kSlots);          // slot titles
    int currentstartValue = 0;  // the championship shown in slot 0
    Ref<SceneObject> lastChampionship;  // left arrow
    Ref<SceneObject> nextChampionship;  // right arrow
    int CheckModification = 0;          // editor
    Ref<SceneObject> eventSystem;
    Ref<SceneObject> newSelectedObject_01;  // selected when the left arrow goes
    Ref<SceneObject> newSelectedObject_02;  // selected when the right arrow goes
    int currentSelectedChampionship = 0;
    std::vector<Ref<SceneObject>> objSelector = std::vector<Ref<SceneObject>>(kSlots);  // highlight frames
    std::vector<Ref<ui::Text>> listTextTrackNumberInTheChamp = std::vector<Ref<ui::Text>>(kSlots);
    std::vector<Ref<SceneObject>> listPadlock = std::vector<Ref<SceneObject>>(kSlots);
    std::string onlyOneTrack = "Track";
    std::string moreThanOneTrack = "Tracks";
    int lastSelectedChampionship = 0;  // slot last confirmed
    Ref<SceneObject> btn_Validate;
    Ref<SceneObject> Grp_YesNo_Start;
    Ref<AudioSource> audioClick;
    Ref<AudioSource> audioWrong;

    static void describe(FieldList<v2_Championship>& f);
    static void describeMethods(MethodList<v2_Championship>& m);

    void Start() override;

    void NextChamp();
    void LastChamp();
    void SelectANewChampionship(int slotValue);
    void KVR_LoadFirstChampionshipTrack();
    void KVR_RememberChampionship(int value) { lastSelectedChampionship = value; }
    void KVR_SelectLastChampionship();
    void InitChampionship(int startValue);
    void InitChampionshipWhenScenStart(int startValue);

private:
    int championshipCount() const;
    // Shows championship `championship` in slot `slot`.
    void fillSlot(int slot, int championship);
    void clearSlot(int slot);
    void select(SceneObject* object);
    void refreshManager();
};

}  // namespace tarmac
