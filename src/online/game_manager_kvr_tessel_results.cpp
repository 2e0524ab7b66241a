// The result page's calls into the online race manager. They stand in, doing nothing, until
// the manager's totals and next-track exchange are written; the page only needs them to exist.
#include "online/game_manager_kvr_tessel.hpp"

namespace tarmac {

void GameManager_KVR_Tessel::displayOnlineTotalScore() {}
void GameManager_KVR_Tessel::totalScoreAllClient() {}
void GameManager_KVR_Tessel::TrackSelectionAllClientExceptMaster() {}
void GameManager_KVR_Tessel::initTrackImageInGame() {}
void GameManager_KVR_Tessel::nextTrackImage() {}
void GameManager_KVR_Tessel::previousTrackImage() {}
void GameManager_KVR_Tessel::randomTrackImage() {}
void GameManager_KVR_Tessel::NewRaceButtonClicked() {}

}  // namespace tarmac
