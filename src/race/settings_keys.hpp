#pragma once
// Every key the game keeps in the settings store, in one place. Game code names keys only
// through these constants and builders, so a key text is spelled exactly once. Some texts
// keep their historical spelling ("DifficultyChoise", "chamionnshipState"): stored data of
// earlier runs uses them.
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace tarmac::keys {

// ---- Fixed keys ------------------------------------------------------------------------

inline constexpr std::string_view WhichGameMode = "Which_GameMode";              // text
inline constexpr std::string_view HowManyPlayers = "HowManyPlayers";             // int: 1 or 2
inline constexpr std::string_view DifficultyChoise = "DifficultyChoise";         // int: 0, 1, 2
inline constexpr std::string_view WeAreOnTrack = "WeAreOnTrack";                 // int: 0 or 1
inline constexpr std::string_view LastTableLoaded = "LastTableLoaded";           // int: track index
inline constexpr std::string_view CurrentScore = "CurrentScore";                 // int: milliseconds
inline constexpr std::string_view LastTimeTrialPlayer = "LastTimeTrialPlayer";   // text
inline constexpr std::string_view DrivingKeysShown = "DrivingKeysShown";         // int: 1 once the keys were shown
inline constexpr std::string_view GlobalVolume = "GlobalVolume";                 // float: 0 to 1
inline constexpr std::string_view ChamionnshipState = "chamionnshipState";       // text
inline constexpr std::string_view LastOnlineTrack = "LastOnlineTrack";           // int: track index

// Values of WhichGameMode.
namespace mode {
inline constexpr std::string_view Arcade = "Arcade";
inline constexpr std::string_view TimeTrial = "TimeTrial";
inline constexpr std::string_view Championship = "Championship";
inline constexpr std::string_view OnlineMultiPlayer = "OnlineMultiPlayer";
}  // namespace mode

// Value of a track's lock key that makes the track playable; any other value locks it.
inline constexpr std::string_view Unlocked = "Unlocked";

// ---- Key patterns ------------------------------------------------------------------------

inline constexpr std::string_view TrackLockSuffix = "_Lock";
inline constexpr std::string_view TrackLeaderboardSuffix = "_Lead";
inline constexpr std::string_view PlayerPrefix = "Player_";
inline constexpr std::string_view CarLastSelectionSuffix = "_CarLastSelection";
inline constexpr std::string_view CarSuffix = "_Car";
inline constexpr std::string_view BindingPrefix = "PP_";

// Binding devices.
namespace device {
inline constexpr std::string_view Pad = "Pad";          // gamepad
inline constexpr std::string_view Desktop = "Desktop";  // keyboard
}  // namespace device

// Binding actions.
namespace action {
inline constexpr std::string_view Left = "Left";
inline constexpr std::string_view Right = "Right";
inline constexpr std::string_view Acceleration = "Acceleration";
inline constexpr std::string_view Break = "Break";
inline constexpr std::string_view Other = "Other";
inline constexpr std::string_view Respawn = "Respawn";
inline constexpr std::string_view Validate = "Validate";
inline constexpr std::string_view Back = "Back";
inline constexpr std::string_view Pause = "Pause";
}  // namespace action

inline constexpr std::array<std::string_view, 2> BindingDevices{device::Pad, device::Desktop};
inline constexpr std::array<std::string_view, 9> BindingActions{
    action::Left,     action::Right,    action::Acceleration, action::Break, action::Other,
    action::Respawn,  action::Validate, action::Back,         action::Pause};
// Local players that have bindings: 1 and 2.
inline constexpr int BindingPlayerCount = 2;

namespace detail {
// Decimal without padding, as keys write numbers; constexpr so the sentinel below can be
// checked at compile time.
constexpr void appendDecimal(std::string& out, long long n) {
    unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    char digits[24] = {};
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (n < 0) out += '-';
    while (count > 0) out += digits[--count];
}
}  // namespace detail

// scene name + "_Lock": text, Unlocked when the track can be played.
constexpr std::string trackLock(std::string_view sceneName) {
    std::string key(sceneName);
    key += TrackLockSuffix;
    return key;
}

// scene name + "_Lead": text, the track's time-trial leaderboard.
constexpr std::string trackLeaderboard(std::string_view sceneName) {
    std::string key(sceneName);
    key += TrackLeaderboardSuffix;
    return key;
}

// "Player_" + n + "_CarLastSelection": int, the car index chosen for grid slot n (0-based).
constexpr std::string carLastSelection(int slot) {
    std::string key(PlayerPrefix);
    detail::appendDecimal(key, slot);
    key += CarLastSelectionSuffix;
    return key;
}

// "Player_" + n + "_Car": text, the template name of the car chosen for grid slot n.
constexpr std::string carName(int slot) {
    std::string key(PlayerPrefix);
    detail::appendDecimal(key, slot);
    key += CarSuffix;
    return key;
}

// "PP_" + player + "_" + device + "_" + action: text, the input name bound to the action
// (empty when unbound). player is 1 or 2; device one of device::, action one of action::.
constexpr std::string binding(int player, std::string_view deviceName, std::string_view actionName) {
    std::string key(BindingPrefix);
    detail::appendDecimal(key, player);
    key += '_';
    key += deviceName;
    key += '_';
    key += actionName;
    return key;
}

// When this binding is absent, the default bindings of both players are written.
inline constexpr std::string_view BindingsSentinel = "PP_1_Desktop_Left";
// clang 14 cannot evaluate libstdc++'s short-string buffer in a constant expression; there
// the settings keys test makes the same check at run time.
#ifndef __clang__
static_assert(binding(1, device::Desktop, action::Left) == BindingsSentinel);
#endif

// The value stored under CurrentScore for a finishing time: seconds * 1000 rounded to the
// nearest integer, an exact half going to the even neighbour. The product is formed in
// double, where it is exact (a float has 24 significant bits, 1000 needs 10), so a half is
// recognised only when the float time really lies halfway: such times are odd multiples of
// 1/16 s (0.0625 s -> 62.5 ms -> 62; 0.1875 s -> 187.5 ms -> 188). Decimal-looking halves
// such as 0.0025 s are not representable as floats and round to their nearer neighbour.
// Times beyond the int range saturate; NaN gives 0.
inline int scoreMilliseconds(float seconds) {
    const double ms = static_cast<double>(seconds) * 1000.0;
    if (std::isnan(ms)) return 0;
    const double low = std::floor(ms);
    const double fraction = ms - low;
    double rounded = low;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(low, 2.0) != 0.0)) rounded = low + 1.0;
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

}  // namespace tarmac::keys
