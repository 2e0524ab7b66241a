#pragma once
// Calls into partners that live in modules built after this one (the page manager, the pause
// broadcaster, the sound toggle). They go through the operations those components offer to
// interface data, by name, so that the input layer does not link the modules that use it.
#include <string_view>

#include "platform/core/method.hpp"

namespace tarmac {

class SceneObject;

namespace input_partners {

// Calls operation `method` on the first component of `object` that offers it with an
// argument of kind `kind`; false when none does or `object` is null.
bool invoke(const SceneObject* object, std::string_view method, MethodArgKind kind = MethodArgKind::None,
            const MethodArg& arg = {});

// The page manager on `canvas` ("Canvas_MainMenu") shows page `page`.
bool showPage(const SceneObject* canvas, int page);
// The pause broadcaster on `pauseManager` ("PauseManager") toggles the race's pause.
bool pauseGame(const SceneObject* pauseManager);
// The sound toggle on `muteElement` (the element named "Mute") flips the sound.
bool gamePadMuteUnMuteSound(const SceneObject* muteElement);

}  // namespace input_partners
}  // namespace tarmac
