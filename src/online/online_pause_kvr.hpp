#pragma once
// The online pause page's buttons (page 15): the race never pauses online, so resuming only
// shows the race view again, and quitting leaves the online game (the race manager then takes
// the client back to the lobby).
#include "platform/core/component.hpp"

namespace tarmac {

class OnlinePause_KVR : public Component {
    TARMAC_COMPONENT(OnlinePause_KVR)

    static void describeMethods(MethodList<OnlinePause_KVR>& m);

    // Disconnects from the room service.
    void QuitGame();
    // Page 5 of the page manager on "Canvas_MainMenu".
    void OnCLickOnlineResumeGame();
};

}  // namespace tarmac
