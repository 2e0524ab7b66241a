/*
 * Translates SDL keys and mouse buttons into key codes without keeping any state. A key is looked
 * up by its symbol first, so it follows the keyboard layout, and only a symbol without a code
 * sends it on to its physical position. On a French layout the key right of Tab gives 'a' and
 * reads as A, while a key that types a Cyrillic letter takes the code of the US key in its place.
 * Mouse buttons take a separate path.
 */
#include "platform/input/sdl/sdl_key_map.hpp"

#include <SDL_mouse.h>

namespace tarmac::sdl {
namespace {

// Here None means only that the symbol has no code; keyCodeFromSdl then tries the position.
KeyCode fromSymbol(SDL_Keycode sym) {
    using K = KeyCode;
    // ASCII symbols and key codes share their numbers, so 'a' (97) is cast as it stands once
    // isKeyCode accepts it. Return, Escape, Tab, Backspace, Space and Delete are ASCII too and are
    // settled here, which is why the switch has no cases for them.
    if (sym > 0 && sym < 128) return isKeyCode(sym) ? static_cast<KeyCode>(sym) : K::None;
    // SDL gives keys without a character symbols far above ASCII, built from the scancode with a
    // high bit set, so they need a table.
    switch (sym) {
        // Keypad keys have symbols of their own, so keypad 1 and the 1 of the top row stay apart.
        case SDLK_KP_0:
            return K::Keypad0;
        case SDLK_KP_1:
            return K::Keypad1;
        case SDLK_KP_2:
            return K::Keypad2;
        case SDLK_KP_3:
            return K::Keypad3;
        case SDLK_KP_4:
            return K::Keypad4;
        case SDLK_KP_5:
            return K::Keypad5;
        case SDLK_KP_6:
            return K::Keypad6;
        case SDLK_KP_7:
            return K::Keypad7;
        case SDLK_KP_8:
            return K::Keypad8;
        case SDLK_KP_9:
            return K::Keypad9;
        case SDLK_KP_PERIOD:
            return K::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return K::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return K::KeypadMultiply;
        case SDLK_KP_MINUS:
            return K::KeypadMinus;
        case SDLK_KP_PLUS:
            return K::KeypadPlus;
        case SDLK_KP_ENTER:
            return K::KeypadEnter;
        case SDLK_KP_EQUALS:
            return K::KeypadEquals;
        case SDLK_UP:
            return K::UpArrow;
        case SDLK_DOWN:
            return K::DownArrow;
        case SDLK_RIGHT:
            return K::RightArrow;
        case SDLK_LEFT:
            return K::LeftArrow;
        case SDLK_INSERT:
            return K::Insert;
        case SDLK_HOME:
            return K::Home;
        case SDLK_END:
            return K::End;
        case SDLK_PAGEUP:
            return K::PageUp;
        case SDLK_PAGEDOWN:
            return K::PageDown;
        case SDLK_F1:
            return K::F1;
        case SDLK_F2:
            return K::F2;
        case SDLK_F3:
            return K::F3;
        case SDLK_F4:
            return K::F4;
        case SDLK_F5:
            return K::F5;
        case SDLK_F6:
            return K::F6;
        case SDLK_F7:
            return K::F7;
        case SDLK_F8:
            return K::F8;
        case SDLK_F9:
            return K::F9;
        case SDLK_F10:
            return K::F10;
        case SDLK_F11:
            return K::F11;
        case SDLK_F12:
            return K::F12;
        case SDLK_F13:
            return K::F13;
        case SDLK_F14:
            return K::F14;
        case SDLK_F15:
            return K::F15;
        case SDLK_NUMLOCKCLEAR:
            return K::Numlock;
        case SDLK_CAPSLOCK:
            return K::CapsLock;
        case SDLK_SCROLLLOCK:
            return K::ScrollLock;
        case SDLK_RSHIFT:
            return K::RightShift;
        case SDLK_LSHIFT:
            return K::LeftShift;
        case SDLK_RCTRL:
            return K::RightControl;
        case SDLK_LCTRL:
            return K::LeftControl;
        case SDLK_RALT:
            return K::RightAlt;
        case SDLK_LALT:
            return K::LeftAlt;
#ifdef __APPLE__
        // The same two SDL symbols become Command keys on Apple systems and Windows keys
        // elsewhere, so a build reports only one of the pairs.
        case SDLK_RGUI:
            return K::RightCommand;
        case SDLK_LGUI:
            return K::LeftCommand;
#else
        case SDLK_RGUI:
            return K::RightWindows;
        case SDLK_LGUI:
            return K::LeftWindows;
#endif
        case SDLK_MODE:
            return K::AltGr;
        case SDLK_HELP:
            return K::Help;
        case SDLK_PRINTSCREEN:
            return K::Print;
        case SDLK_SYSREQ:
            return K::SysReq;
        case SDLK_PAUSE:
            return K::Pause;
        // Two SDL symbols share one code, so the code alone cannot tell them apart.
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return K::Menu;
        case SDLK_CLEAR:
            return K::Clear;
        default:
            return K::None;
    }
}

// Lists only keys that type a character, as their symbol changes with the layout; arrows, function
// keys and the like are found by fromSymbol.
KeyCode fromPosition(SDL_Scancode scancode) {
    // Scancodes A to Z are consecutive, and the cast relies on the key codes being so too:
    // SDL_SCANCODE_C is 2 past SDL_SCANCODE_A and gives A + 2.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (scancode - SDL_SCANCODE_A));
    // On a French layout the key for 2 types é (233), which has no case in fromSymbol; its
    // scancode is 1 past SDL_SCANCODE_1 and gives Alpha1 + 1.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (scancode - SDL_SCANCODE_1));
    switch (scancode) {
        // Zero comes after 9 in the scancodes but before 1 in ASCII, so it cannot join the range
        // above.
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_MINUS:
            return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS:
            return KeyCode::Equals;
        case SDL_SCANCODE_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDL_SCANCODE_BACKSLASH:
            return KeyCode::Backslash;
        case SDL_SCANCODE_SEMICOLON:
            return KeyCode::Semicolon;
        case SDL_SCANCODE_APOSTROPHE:
            return KeyCode::Quote;
        case SDL_SCANCODE_GRAVE:
            return KeyCode::BackQuote;
        case SDL_SCANCODE_COMMA:
            return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD:
            return KeyCode::Period;
        case SDL_SCANCODE_SLASH:
            return KeyCode::Slash;
        default:
            return KeyCode::None;
    }
}

}  // namespace

KeyCode keyCodeFromSdl(const SDL_Keysym& key) {
    const KeyCode code = fromSymbol(key.sym);
    return code != KeyCode::None ? code : fromPosition(key.scancode);
}

KeyCode keyCodeFromSdlMouseButton(int button) {
    switch (button) {
        // SDL counts left, middle, right as 1, 2, 3. Under the button - 1 rule of the default
        // case, middle and right would come out swapped, so they are named here.
        case SDL_BUTTON_LEFT:
            return KeyCode::Mouse0;
        case SDL_BUTTON_RIGHT:
            return KeyCode::Mouse1;
        case SDL_BUTTON_MIDDLE:
            return KeyCode::Mouse2;
        default:
            return mouseButton(button - 1);  // X1 = 4 -> Mouse3, X2 = 5 -> Mouse4, ...
    }
}

}  // namespace tarmac::sdl
