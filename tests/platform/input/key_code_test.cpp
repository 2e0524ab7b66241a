/*
 * Pins the numeric value and the spelling of key codes, and the conversions between them. A
 * hand-written table fixes chosen codes, a walk over the full enumeration checks that names and
 * codes agree in both directions, and the pad and mouse helpers are compared with the names and,
 * for single pads, with a formula. The remaining tests cover input that must give None and the
 * view that the data loader has of the enum. Together they guard numbers that data can store
 * directly, so renumbering a key fails here.
 */
#include "platform/input/key_code.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tarmac {
namespace {

struct NamedCode {
    const char* name;
    int code;
};

// First and last of each block, and the keys the bindings use.
constexpr NamedCode kCodes[] = {
    {"None", 0},
    {"Backspace", 8},
    {"Return", 13},
    {"Escape", 27},
    {"Space", 32},
    {"Alpha0", 48},
    {"Alpha9", 57},
    {"A", 97},
    {"C", 99},
    {"D", 100},
    {"E", 101},
    {"F", 102},
    {"H", 104},
    {"P", 112},
    {"S", 115},
    {"Z", 122},
    {"Delete", 127},
    {"Keypad0", 256},
    {"KeypadEnter", 271},
    {"UpArrow", 273},
    {"DownArrow", 274},
    {"RightArrow", 275},
    {"LeftArrow", 276},
    {"F1", 282},
    {"F15", 296},
    {"Menu", 319},
    {"Mouse0", 323},
    {"Mouse6", 329},
    {"JoystickButton0", 330},
    {"JoystickButton19", 349},
    {"Joystick1Button0", 350},
    {"Joystick1Button9", 359},
    {"Joystick1Button16", 366},
    {"Joystick1Button19", 369},
    {"Joystick2Button0", 370},
    {"Joystick2Button16", 386},
    {"Joystick8Button0", 490},
    {"Joystick8Button19", 509},
};

TEST(InputKeyCode, NamesAndCodesMatchTheTable) {
    for (const auto& c : kCodes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(keyCodeFromName(c.name)), c.code);
        EXPECT_EQ(keyName(static_cast<KeyCode>(c.code)), c.name);
        EXPECT_TRUE(isKeyCode(c.code));
    }
    // The table goes through the lookup functions, while these lines pin the enumerators
    // themselves.
    EXPECT_EQ(static_cast<int>(KeyCode::Joystick1Button16), 366);
    EXPECT_EQ(static_cast<int>(KeyCode::JoystickButton19), 349);
    EXPECT_EQ(static_cast<int>(KeyCode::Mouse0), 323);
}

// Codes and names are two lists matched by index, so a missing or swapped entry in one shifts
// everything after it.
TEST(InputKeyCode, EnumerationIsAscendingAndEveryNameRoundTrips) {
    auto codes = allKeyCodes();
    auto names = enumNames(KeyCode{});
    ASSERT_EQ(codes.size(), names.size());
    ASSERT_EQ(codes.front(), KeyCode::None);
    EXPECT_EQ(codes.back(), KeyCode::Joystick8Button19);
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) {
            // Strictly less, so two entries with the same code fail as well as entries out of
            // order.
            EXPECT_LT(static_cast<int>(codes[i - 1]), static_cast<int>(codes[i]));
        }
        EXPECT_EQ(names[i].value, static_cast<int>(codes[i]));
        EXPECT_EQ(keyName(codes[i]), names[i].name);
        EXPECT_EQ(keyCodeFromName(names[i].name), codes[i]) << names[i].name;
        EXPECT_TRUE(seen.insert(names[i].name).second) << "duplicate name " << names[i].name;
    }
}

TEST(InputKeyCode, PadButtonCodesFollowTheFormula) {
    for (int pad = 1; pad <= 8; ++pad) {
        for (int b = 0; b < 20; ++b) {
            const KeyCode code = padButton(pad, b);
            // Each pad owns a block of 20 codes from 350 on. Pad 2, button 16 is 350 + 20 + 16 =
            // 386, and the last one, pad 8, button 19, is 350 + 140 + 19 = 509.
            ASSERT_EQ(static_cast<int>(code), 350 + 20 * (pad - 1) + b);
            EXPECT_EQ(keyName(code), "Joystick" + std::to_string(pad) + "Button" + std::to_string(b));
            EXPECT_EQ(padOf(code), pad);
            EXPECT_EQ(padButtonIndex(code), b);
        }
    }
    for (int b = 0; b < 20; ++b) {
        EXPECT_EQ(keyName(anyPadButton(b)), "JoystickButton" + std::to_string(b));
        // Pad 0 means any pad, which is free for this use because real pads count from 1.
        EXPECT_EQ(padOf(anyPadButton(b)), 0);
        EXPECT_EQ(padButtonIndex(anyPadButton(b)), b);
    }
    for (int m = 0; m < 7; ++m) EXPECT_EQ(keyName(mouseButton(m)), "Mouse" + std::to_string(m));
}

TEST(InputKeyCode, OutOfRangeHelpersGiveNone) {
    EXPECT_EQ(padButton(0, 0), KeyCode::None);
    EXPECT_EQ(padButton(9, 0), KeyCode::None);
    // The range check matters because the blocks touch: by the formula, button 20 of pad 1 would
    // be 370, which is button 0 of pad 2.
    EXPECT_EQ(padButton(1, 20), KeyCode::None);
    EXPECT_EQ(padButton(1, -1), KeyCode::None);
    EXPECT_EQ(anyPadButton(20), KeyCode::None);
    // Likewise 323 + 7 = 330 would be JoystickButton0.
    EXPECT_EQ(mouseButton(7), KeyCode::None);
    // The result is -1 and not 0, because 0 is a valid button index.
    EXPECT_EQ(padButtonIndex(KeyCode::A), -1);
    EXPECT_EQ(padOf(KeyCode::JoystickButton3), 0);
}

// Near misses must not be repaired: wrong case, stray spaces and numbers one past the end all give
// None. Among the codes, 65 is the capital letter in ASCII, but the key A has 97. 297 follows F15,
// 320 and 322 lie between Menu and Mouse0, and 510 is just past the last pad button.
TEST(InputKeyCode, UnknownNamesAndCodesGiveNone) {
    for (const char* text :
         {"", "leftarrow", "LEFTARROW", "Leftarrow", " LeftArrow", "LeftArrow ", "a", "Joystick9Button0",
          "Joystick1Button20", "Joystick0Button1", "Mouse7", "Joystick1Axis6", "JoystickButton20"}) {
        EXPECT_EQ(keyCodeFromName(text), KeyCode::None) << '"' << text << '"';
    }
    for (int code : {-1, 1, 7, 65, 128, 255, 297, 314, 320, 322, 510, 100000}) {
        EXPECT_FALSE(isKeyCode(code)) << code;
        EXPECT_EQ(keyName(static_cast<KeyCode>(code)), "None") << code;
    }
}

TEST(InputKeyCode, DataLoaderSeesKeyCodesAsNamedEnum) {
    const FieldType& type = FieldTypeOf<KeyCode>::get();
    ASSERT_EQ(type.kind, FieldKind::Enum);
    auto names = type.enumNames();
    EXPECT_EQ(names.size(), allKeyCodes().size());
    KeyCode field = KeyCode::None;
    // The loader reaches the field through its address and a plain number, without knowing the
    // enum type. Reading the member back directly shows that the number landed in it correctly.
    type.enumSet(&field, 276);
    EXPECT_EQ(field, KeyCode::LeftArrow);
    EXPECT_EQ(type.enumGet(&field), 276);
}

}  // namespace
}  // namespace tarmac
