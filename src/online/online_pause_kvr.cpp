/*
 * Carries out the two buttons of the online pause page, which are exposed by method name. One
 * drops the connection, the other turns the page manager back to the race view.
 */
#include "online/online_pause_kvr.hpp"

#include "frontend/menu_manager.hpp"
#include "input/pause_menu.hpp"
#include "platform/core/core.hpp"
#include "platform/net/net_session.hpp"

namespace tarmac {

void OnlinePause_KVR::describeMethods(MethodList<OnlinePause_KVR>& m) {
    m.method<&OnlinePause_KVR::QuitGame>("QuitGame");
    m.method<&OnlinePause_KVR::OnCLickOnlineResumeGame>("OnCLickOnlineResumeGame");
}

void OnlinePause_KVR::QuitGame() {
    if (auto* session = engine().service<net::NetSession>()) session->client().disconnect();
}

void OnlinePause_KVR::OnCLickOnlineResumeGame() {
    // Looked up on each click; without the canvas or its page manager the click has no effect.
    if (auto canvas = scene().find("Canvas_MainMenu"))
        if (auto* pages = canvas->get<Menu_Manager>()) pages->GoToOtherPageWithHisNumber(kRaceViewPage);
}

}  // namespace tarmac
