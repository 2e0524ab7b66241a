#include "online/game_manager_kvr_tessel.hpp"

#include "platform/ui/text.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

void GameManager_KVR_Tessel::describe(FieldList<GameManager_KVR_Tessel>& f) {
    f.field<&GameManager_KVR_Tessel::InfoText>("InfoText");
    f.field<&GameManager_KVR_Tessel::b_IsMasterClient>("b_IsMasterClient");
    f.field<&GameManager_KVR_Tessel::b_IsMine>("b_IsMine");
    f.field<&GameManager_KVR_Tessel::currentSelectedTrack>("currentSelectedTrack");
    f.field<&GameManager_KVR_Tessel::tmpCarList>("tmpCarList");
    f.field<&GameManager_KVR_Tessel::tmpCarNickNameList>("tmpCarNickNameList");
    f.field<&GameManager_KVR_Tessel::tmpTesselManagerList>("tmpTesselManagerList");
    f.field<&GameManager_KVR_Tessel::tmpCarRaceEndedList>("tmpCarRaceEndedList");
    f.field<&GameManager_KVR_Tessel::tmpCarAIList>("tmpCarAIList");
    f.field<&GameManager_KVR_Tessel::carUsingAIList>("carUsingAIList");
    f.field<&GameManager_KVR_Tessel::carUsingAINameList>("carUsingAINameList");
    f.field<&GameManager_KVR_Tessel::ScoreTxt>("ScoreTxt");
    f.field<&GameManager_KVR_Tessel::HowManyCarFinishTheRace>("HowManyCarFinishTheRace");
    f.field<&GameManager_KVR_Tessel::b_TotalScoreDisplayed>("b_TotalScoreDisplayed");
}

void GameManager_KVR_Tessel::Awake() { Instance = this; }

CarController* GameManager_KVR_Tessel::carOf(const std::string& nickName) const {
    for (std::size_t i = 0; i < tmpCarNickNameList.size() && i < tmpCarList.size(); ++i)
        if (tmpCarNickNameList[i] == nickName) return tmpCarList[i].get();
    return nullptr;
}

}  // namespace tarmac
