/*
 * Finds the menu by name on each call and returns copies of its strings, so the result does not
 * depend on the menu afterwards.
 */
#include "championship/shown_track.hpp"

#include "frontend/main_menu.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

std::optional<ShownTrack> shownMenuTrack(const Scene& scene) {
    const SceneObject* object = scene.find("ScrollMenu_Manager").get();
    const MainMenu* menu = object ? object->get<MainMenu>() : nullptr;
    // The sign is tested before the cast, since -1 as std::size_t would be a huge index.
    if (!menu || menu->CurrentScene < 0) return std::nullopt;
    const auto index = static_cast<std::size_t>(menu->CurrentScene);
    if (index >= menu->SceneName.size()) return std::nullopt;
    return ShownTrack{menu->SceneName[index], index < menu->TableName.size() ? menu->TableName[index] : ""};
}

}  // namespace tarmac
