/*
 * Translates between key codes, key names and button numbers. The key list expands at compile time
 * into tables in code order, so lookups by code search them directly, while lookups by name go
 * through an index sorted once at run time. Conversions for pad and mouse buttons are plain
 * arithmetic on the code ranges.
 */
#include "platform/input/key_code.hpp"

#include <algorithm>

namespace tarmac {
namespace {

#define TARMAC_KEY_NAME_ENTRY(name, code) EnumName{#name, (code)},
constexpr EnumName kNames[] = {TARMAC_ALL_KEY_CODES(TARMAC_KEY_NAME_ENTRY)};
#undef TARMAC_KEY_NAME_ENTRY

// Codes alone, in the same order as kNames, so that allKeyCodes() can return a view without
// building a list.
#define TARMAC_KEY_CODE_ENTRY(name, code) KeyCode::name,
constexpr KeyCode kCodes[] = {TARMAC_ALL_KEY_CODES(TARMAC_KEY_CODE_ENTRY)};
#undef TARMAC_KEY_CODE_ENTRY

constexpr bool ascending() {
    // Equal neighbours fail too, so no two names can share a code.
    for (std::size_t i = 1; i < std::size(kNames); ++i)
        if (kNames[i - 1].value >= kNames[i].value) return false;
    return true;
}
static_assert(ascending(), "key codes must be listed in ascending code order");
static_assert(std::size(kNames) == std::size(kCodes));
// Joystick8Button19 is 490 + 19 = 509, and kLimit is 350 + 8 * 20 = 510.
static_assert(static_cast<int>(KeyCode::Joystick8Button19) + 1 == key_codes::kLimit);

// Position of `code` in the table, or -1; the table is sorted by code.
int indexOf(int code) {
    const auto* it = std::lower_bound(std::begin(kNames), std::end(kNames), code,
                                      [](const EnumName& e, int c) { return e.value < c; });
    // The search stops at the first code not below the one sought: 65 lands on LeftBracket (91),
    // so the equality test turns it into -1.
    return (it != std::end(kNames) && it->value == code) ? static_cast<int>(it - std::begin(kNames)) : -1;
}

// Table positions ordered by name, for lookups by name. Built once.
struct NameIndex {
    // Holds positions instead of reordering kNames, which must stay sorted by code for indexOf().
    std::array<std::size_t, std::size(kNames)> order{};
    NameIndex() {
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [](std::size_t a, std::size_t b) { return kNames[a].name < kNames[b].name; });
    }
};

const NameIndex& nameIndex() {
    static const NameIndex index;
    return index;
}

}  // namespace

std::span<const KeyCode> allKeyCodes() { return kCodes; }

// The argument's value is ignored; its type selects the overload.
std::span<const EnumName> enumNames(KeyCode) { return kNames; }

std::string_view keyName(KeyCode code) {
    const int i = indexOf(static_cast<int>(code));
    return i < 0 ? std::string_view("None") : kNames[i].name;
}

KeyCode keyCodeFromName(std::string_view name) {
    const auto& order = nameIndex().order;
    const auto* it = std::lower_bound(order.begin(), order.end(), name,
                                      [](std::size_t i, std::string_view n) { return kNames[i].name < n; });
    // The end test must precede the dereference. Empty text lands on the first name and fails the
    // comparison.
    if (it == order.end() || kNames[*it].name != name) return KeyCode::None;
    return static_cast<KeyCode>(kNames[*it].value);
}

bool isKeyCode(int code) { return indexOf(code) >= 0; }

KeyCode padButton(int pad, int button) {
    if (pad < 1 || pad > key_codes::kPads || button < 0 || button >= key_codes::kButtonsPerPad) return KeyCode::None;
    // Pad 3, button 5 gives 350 + 20 * 2 + 5 = 395.
    return static_cast<KeyCode>(key_codes::kPadFirst + key_codes::kButtonsPerPad * (pad - 1) + button);
}

KeyCode anyPadButton(int button) {
    if (button < 0 || button >= key_codes::kButtonsPerPad) return KeyCode::None;
    return static_cast<KeyCode>(key_codes::kAnyPadFirst + button);
}

KeyCode mouseButton(int button) {
    if (button < 0 || button >= key_codes::kMouseButtons) return KeyCode::None;
    return static_cast<KeyCode>(key_codes::kMouseFirst + button);
}

int padOf(KeyCode code) {
    const int c = static_cast<int>(code);
    if (c < key_codes::kPadFirst || c >= key_codes::kLimit) return 0;
    // Reverses padButton(): 395 gives 45 / 20 + 1 = 3. Any-pad codes lie below kPadFirst and have
    // already returned 0.
    return (c - key_codes::kPadFirst) / key_codes::kButtonsPerPad + 1;
}

int padButtonIndex(KeyCode code) {
    const int c = static_cast<int>(code);
    if (c >= key_codes::kPadFirst && c < key_codes::kLimit)
        return (c - key_codes::kPadFirst) % key_codes::kButtonsPerPad;
    // An any-pad code needs no remainder: 335 gives 5, as does 395 above.
    if (c >= key_codes::kAnyPadFirst && c < key_codes::kPadFirst) return c - key_codes::kAnyPadFirst;
    return -1;
}

}  // namespace tarmac
