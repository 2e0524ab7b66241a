#pragma once
// The online race manager, on "GM_Tessel": it turns the race session into a networked race
// (every client creates its own car, the master adds the CPU cars), hands the cars to the
// session manager, starts the shared countdown and announces the finishes.
//
// The networked start, the announcements and the results come with the network client; until
// then the manager holds the race's car lists that the other components read: the human cars
// with their owners' nicknames, in discovery order, and the CPU cars.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class CarController;
namespace ui {
class Text;
}

class GameManager_KVR_Tessel : public Component {
    TARMAC_COMPONENT(GameManager_KVR_Tessel)

    // The live manager, set at creation.
    static inline Ref<GameManager_KVR_Tessel> Instance;

    Ref<ui::Text> InfoText;
    // This client was the master, and controlled the manager's network view, at scene start.
    bool b_IsMasterClient = false;
    bool b_IsMine = false;
    // Index into the online track catalogue of the next race.
    int currentSelectedTrack = 0;
    // Human cars, in discovery order, with parallel lists: the owner's nickname, the car's
    // networked child and whether its finish has been announced.
    std::vector<Ref<CarController>> tmpCarList;
    std::vector<std::string> tmpCarNickNameList;
    std::vector<Ref<SceneObject>> tmpTesselManagerList;
    std::vector<bool> tmpCarRaceEndedList;
    std::vector<Ref<CarController>> tmpCarAIList;
    // CPU cars announced by the master: network view identifiers and object names, parallel.
    std::vector<int> carUsingAIList;
    std::vector<std::string> carUsingAINameList;
    Ref<ui::Text> ScoreTxt;
    int HowManyCarFinishTheRace = 0;
    bool b_TotalScoreDisplayed = false;

    static void describe(FieldList<GameManager_KVR_Tessel>& f);

    void Awake() override;

    // The result page's calls (the master's buttons).
    // The master: the roster's totals to every client, highest first.
    void displayOnlineTotalScore();
    void totalScoreAllClient();
    void TrackSelectionAllClientExceptMaster();
    void initTrackImageInGame();
    void nextTrackImage();
    void previousTrackImage();
    void randomTrackImage();
    void NewRaceButtonClicked();

    // The car of the race's human list that `nickName` drives; nullptr when none does.
    CarController* carOf(const std::string& nickName) const;
};

}  // namespace tarmac
