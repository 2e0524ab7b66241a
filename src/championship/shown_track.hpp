#pragma once
// The track the main menu shows: its scene name and title, read from the main menu's track
// table ("ScrollMenu_Manager": fields SceneName, TableName and CurrentScene). The table is
// read through the fields it describes to the data files, so no link to the menu is needed.
#include <optional>
#include <string>

namespace tarmac {

class Scene;

struct ShownTrack {
    std::string sceneName;
    // Empty when the title list is shorter than the scene list.
    std::string tableName;
};

// Nothing when the menu object or its table is missing, or the shown index is outside it.
std::optional<ShownTrack> shownMenuTrack(const Scene& scene);

}  // namespace tarmac
