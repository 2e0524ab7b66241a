#pragma once
// SDL keyboard keys and mouse buttons as key codes.
#include <SDL_keyboard.h>

#include "platform/input/key_code.hpp"

namespace tarmac::sdl {

// The key code of a key; KeyCode::None for keys without one. Keys are read by the symbol
// the keyboard layout gives them; keys whose symbol has no code (letters of other alphabets)
// fall back to their position on a US keyboard.
KeyCode keyCodeFromSdl(const SDL_Keysym& key);
// SDL mouse button 1 (left), 2 (middle), 3 (right), 4, 5, ... as "Mouse0" (left),
// "Mouse2" (middle), "Mouse1" (right), "Mouse3", "Mouse4", ...
KeyCode keyCodeFromSdlMouseButton(int button);

}  // namespace tarmac::sdl
