#pragma once
// Calls into partners that live in modules built after this one (the page manager, the pause
// broadcaster and the touch layer's return, the sound toggle, the session manager's pause
// flag). They go through the operations and fields those components offer to data, by name,
// so that the input layer does not link the modules that use it.
#include <optional>
#include <string_view>

#include "platform/core/method.hpp"

namespace tarmac {

class SceneObject;

namespace input_partners {

// Calls operation `method` on the first component of `object` that offers it with an
// argument of kind `kind`; false when none does or `object` is null.
bool invoke(const SceneObject* object, std::string_view method, MethodArgKind kind = MethodArgKind::None,
            const MethodArg& arg = {});

// The bool field `field` that the component of class `component` on `object` describes to
// data; nullopt when there is no such component or field.
std::optional<bool> boolField(const SceneObject* object, std::string_view component, std::string_view field);

// The page manager on `canvas` ("Canvas_MainMenu") shows page `page`.
bool showPage(const SceneObject* canvas, int page);
// The pause broadcaster on `pauseManager` ("PauseManager") toggles the race's pause.
bool pauseGame(const SceneObject* pauseManager);
// The race session manager on `gameManager` ("Game_Manager") holds the race paused.
bool racePaused(const SceneObject* gameManager);
// The touch layer's return after a pause, on `pauseManager`, shows the layer again if it was
// shown when the scene started.
bool activateMobileInput(const SceneObject* pauseManager);
// The sound toggle on `muteElement` (the element named "Mute") flips the sound.
bool gamePadMuteUnMuteSound(const SceneObject* muteElement);

}  // namespace input_partners
}  // namespace tarmac
