#pragma once
// The main menu's track table, on "ScrollMenu_Manager": one entry per track in parallel
// lists, and the index of the track on show. The leaderboard page shows the leaderboard of
// that track.
//
// Leafing through the tracks, their locks and the default leaderboards come with the track
// selection page; until then the table holds the tracks the scene lists.
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace tarmac {

class MainMenu : public Component {
    TARMAC_COMPONENT(MainMenu)

    std::vector<std::string> TableName;  // display names
    std::vector<std::string> SceneName;  // scenes to load; prefixes of the lock and leaderboard keys
    std::vector<bool> UnlockOrLock;      // open from the first start
    int CurrentScene = 0;                // the track on show

    static void describe(FieldList<MainMenu>& f) {
        f.field<&MainMenu::TableName>("TableName");
        f.field<&MainMenu::SceneName>("SceneName");
        f.field<&MainMenu::UnlockOrLock>("UnlockOrLock");
        f.field<&MainMenu::CurrentScene>("CurrentScene");
    }
};

}  // namespace tarmac
