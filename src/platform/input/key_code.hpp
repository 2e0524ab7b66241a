#pragma once
// Key codes: every key, mouse button and pad button the input layer knows, each with one
// name and one numeric code. The list is in ascending code order, and walks over "all key
// codes" follow it:
//   keyboard keys            0 .. 319 (letters "A" = 97 .. "Z" = 122, arrows 273 .. 276)
//   "Mouse0" .. "Mouse6"     323 .. 329
//   "JoystickButton0..19"    330 .. 349  (the button on any pad)
//   "Joystick1Button0" ..    350 .. 509  (pad p, button b: 350 + 20 * (p - 1) + b)
// Key names are read from and written to the settings store, so they never change.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "platform/core/field.hpp"

namespace tarmac {

// clang-format off
// ENTRY(name, code) for the keyboard keys, in ascending code order.
#define TARMAC_KEYBOARD_KEYS(ENTRY)                                                                    \
    ENTRY(None, 0) ENTRY(Backspace, 8) ENTRY(Tab, 9) ENTRY(Clear, 12)                                  \
    ENTRY(Return, 13) ENTRY(Pause, 19) ENTRY(Escape, 27) ENTRY(Space, 32)                              \
    ENTRY(Exclaim, 33) ENTRY(DoubleQuote, 34) ENTRY(Hash, 35) ENTRY(Dollar, 36)                        \
    ENTRY(Percent, 37) ENTRY(Ampersand, 38) ENTRY(Quote, 39) ENTRY(LeftParen, 40)                      \
    ENTRY(RightParen, 41) ENTRY(Asterisk, 42) ENTRY(Plus, 43) ENTRY(Comma, 44)                         \
    ENTRY(Minus, 45) ENTRY(Period, 46) ENTRY(Slash, 47) ENTRY(Alpha0, 48)                              \
    ENTRY(Alpha1, 49) ENTRY(Alpha2, 50) ENTRY(Alpha3, 51) ENTRY(Alpha4, 52)                            \
    ENTRY(Alpha5, 53) ENTRY(Alpha6, 54) ENTRY(Alpha7, 55) ENTRY(Alpha8, 56)                            \
    ENTRY(Alpha9, 57) ENTRY(Colon, 58) ENTRY(Semicolon, 59) ENTRY(Less, 60)                            \
    ENTRY(Equals, 61) ENTRY(Greater, 62) ENTRY(Question, 63) ENTRY(At, 64)                             \
    ENTRY(LeftBracket, 91) ENTRY(Backslash, 92) ENTRY(RightBracket, 93) ENTRY(Caret, 94)               \
    ENTRY(Underscore, 95) ENTRY(BackQuote, 96) ENTRY(A, 97) ENTRY(B, 98)                               \
    ENTRY(C, 99) ENTRY(D, 100) ENTRY(E, 101) ENTRY(F, 102)                                             \
    ENTRY(G, 103) ENTRY(H, 104) ENTRY(I, 105) ENTRY(J, 106)                                            \
    ENTRY(K, 107) ENTRY(L, 108) ENTRY(M, 109) ENTRY(N, 110)                                            \
    ENTRY(O, 111) ENTRY(P, 112) ENTRY(Q, 113) ENTRY(R, 114)                                            \
    ENTRY(S, 115) ENTRY(T, 116) ENTRY(U, 117) ENTRY(V, 118)                                            \
    ENTRY(W, 119) ENTRY(X, 120) ENTRY(Y, 121) ENTRY(Z, 122)                                            \
    ENTRY(LeftCurlyBracket, 123) ENTRY(Pipe, 124) ENTRY(RightCurlyBracket, 125) ENTRY(Tilde, 126)      \
    ENTRY(Delete, 127) ENTRY(Keypad0, 256) ENTRY(Keypad1, 257) ENTRY(Keypad2, 258)                     \
    ENTRY(Keypad3, 259) ENTRY(Keypad4, 260) ENTRY(Keypad5, 261) ENTRY(Keypad6, 262)                    \
    ENTRY(Keypad7, 263) ENTRY(Keypad8, 264) ENTRY(Keypad9, 265) ENTRY(KeypadPeriod, 266)               \
    ENTRY(KeypadDivide, 267) ENTRY(KeypadMultiply, 268) ENTRY(KeypadMinus, 269) ENTRY(KeypadPlus, 270) \
    ENTRY(KeypadEnter, 271) ENTRY(KeypadEquals, 272) ENTRY(UpArrow, 273) ENTRY(DownArrow, 274)         \
    ENTRY(RightArrow, 275) ENTRY(LeftArrow, 276) ENTRY(Insert, 277) ENTRY(Home, 278)                   \
    ENTRY(End, 279) ENTRY(PageUp, 280) ENTRY(PageDown, 281) ENTRY(F1, 282)                             \
    ENTRY(F2, 283) ENTRY(F3, 284) ENTRY(F4, 285) ENTRY(F5, 286)                                        \
    ENTRY(F6, 287) ENTRY(F7, 288) ENTRY(F8, 289) ENTRY(F9, 290)                                        \
    ENTRY(F10, 291) ENTRY(F11, 292) ENTRY(F12, 293) ENTRY(F13, 294)                                    \
    ENTRY(F14, 295) ENTRY(F15, 296) ENTRY(Numlock, 300) ENTRY(CapsLock, 301)                           \
    ENTRY(ScrollLock, 302) ENTRY(RightShift, 303) ENTRY(LeftShift, 304) ENTRY(RightControl, 305)       \
    ENTRY(LeftControl, 306) ENTRY(RightAlt, 307) ENTRY(LeftAlt, 308) ENTRY(RightCommand, 309)          \
    ENTRY(LeftCommand, 310) ENTRY(LeftWindows, 311) ENTRY(RightWindows, 312) ENTRY(AltGr, 313)         \
    ENTRY(Help, 315) ENTRY(Print, 316) ENTRY(SysReq, 317) ENTRY(Break, 318)                            \
    ENTRY(Menu, 319)

#define TARMAC_MOUSE_BUTTONS(ENTRY)                                             \
    ENTRY(Mouse0, 323) ENTRY(Mouse1, 324) ENTRY(Mouse2, 325) ENTRY(Mouse3, 326) \
    ENTRY(Mouse4, 327) ENTRY(Mouse5, 328) ENTRY(Mouse6, 329)

// Twenty buttons of one pad: `prefix` is Joystick (any pad) or Joystick1 .. Joystick8.
#define TARMAC_PAD_BUTTONS(ENTRY, prefix, base)                                                              \
    ENTRY(prefix##Button0, base + 0) ENTRY(prefix##Button1, base + 1) ENTRY(prefix##Button2, base + 2)       \
    ENTRY(prefix##Button3, base + 3) ENTRY(prefix##Button4, base + 4) ENTRY(prefix##Button5, base + 5)       \
    ENTRY(prefix##Button6, base + 6) ENTRY(prefix##Button7, base + 7) ENTRY(prefix##Button8, base + 8)       \
    ENTRY(prefix##Button9, base + 9) ENTRY(prefix##Button10, base + 10) ENTRY(prefix##Button11, base + 11)   \
    ENTRY(prefix##Button12, base + 12) ENTRY(prefix##Button13, base + 13) ENTRY(prefix##Button14, base + 14) \
    ENTRY(prefix##Button15, base + 15) ENTRY(prefix##Button16, base + 16) ENTRY(prefix##Button17, base + 17) \
    ENTRY(prefix##Button18, base + 18) ENTRY(prefix##Button19, base + 19)

#define TARMAC_ALL_PAD_BUTTONS(ENTRY)         \
    TARMAC_PAD_BUTTONS(ENTRY, Joystick, 330)  \
    TARMAC_PAD_BUTTONS(ENTRY, Joystick1, 350) \
    TARMAC_PAD_BUTTONS(ENTRY, Joystick2, 370) \
    TARMAC_PAD_BUTTONS(ENTRY, Joystick3, 390) \
    TARMAC_PAD_BUTTONS(ENTRY, Joystick4, 410) \
    TARMAC_PAD_BUTTONS(ENTRY, Joystick5, 430) \
    TARMAC_PAD_BUTTONS(ENTRY, Joystick6, 450) \
    TARMAC_PAD_BUTTONS(ENTRY, Joystick7, 470) \
    TARMAC_PAD_BUTTONS(ENTRY, Joystick8, 490)

#define TARMAC_ALL_KEY_CODES(ENTRY)                                                       \
    TARMAC_KEYBOARD_KEYS(ENTRY) TARMAC_MOUSE_BUTTONS(ENTRY) TARMAC_ALL_PAD_BUTTONS(ENTRY)
// clang-format on

enum class KeyCode : int {
#define TARMAC_KEY_ENUMERATOR(name, code) name = (code),
    TARMAC_ALL_KEY_CODES(TARMAC_KEY_ENUMERATOR)
#undef TARMAC_KEY_ENUMERATOR
};

namespace key_codes {
inline constexpr int kMouseFirst = 323;
inline constexpr int kMouseButtons = 7;
inline constexpr int kAnyPadFirst = 330;
inline constexpr int kPadFirst = 350;
inline constexpr int kButtonsPerPad = 20;
inline constexpr int kPads = 8;
// One past the highest code: a bit set of this size holds every key.
inline constexpr int kLimit = kPadFirst + kPads * kButtonsPerPad;
}  // namespace key_codes

// Every key code, in ascending code order.
std::span<const KeyCode> allKeyCodes();
// Names and codes of every key code, in ascending code order (the data loader reads key
// codes by name through this).
std::span<const EnumName> enumNames(KeyCode);

// The key's name; "None" for a number that is no key code.
std::string_view keyName(KeyCode code);
// The key code named exactly `name` (case matters); KeyCode::None for any other text,
// the empty text included.
KeyCode keyCodeFromName(std::string_view name);
// True when `code` is one of the listed key codes.
bool isKeyCode(int code);

// Pad `pad` (1 .. 8), button `button` (0 .. 19); KeyCode::None outside these ranges.
KeyCode padButton(int pad, int button);
// The any-pad code of button `button` (0 .. 19); KeyCode::None outside.
KeyCode anyPadButton(int button);
// Mouse button `button` (0 .. 6); KeyCode::None outside.
KeyCode mouseButton(int button);

// Which pad (1 .. 8) a per-pad button code belongs to; 0 for any other code.
int padOf(KeyCode code);
// The button number (0 .. 19) of a per-pad or any-pad code; -1 for any other code.
int padButtonIndex(KeyCode code);

}  // namespace tarmac
