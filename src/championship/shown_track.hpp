#pragma once
// The track the main menu shows: its scene name and title, from the main menu's track table
// (MainMenu on "ScrollMenu_Manager").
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
