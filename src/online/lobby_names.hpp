#pragma once
// The scene names and player property keys the lobby's components share.
#include <random>
#include <string>

namespace tarmac::lobby {

inline constexpr const char* kMainPanel = "MainPanel";
inline constexpr const char* kSelectedCar = "SelectedCar";
inline constexpr const char* kLoginPanel = "LoginPanel";
inline constexpr const char* kSelectionPanel = "SelectionPanel";
inline constexpr const char* kRoomListPanel = "RoomListPanel";
inline constexpr const char* kInsideRoomPanel = "InsideRoomPanel";

// The display point and the camera of a slot (0-based): "Pivot_Car" and "Cam_Car_" + slot + 1.
inline std::string pivotName(int slot) { return "Pivot_Car" + std::to_string(slot + 1); }
inline std::string cameraName(int slot) { return "Cam_Car_" + std::to_string(slot + 1); }

// 1000..9999 for a default nickname or a room name. Drawn from the system's entropy, not the
// game's seeded random source: every game starts from the same seed, and two players with the
// same default nickname would share one line of the online totals.
inline int nameNumber() {
    std::random_device entropy;
    return std::uniform_int_distribution<int>(1000, 9999)(entropy);
}

}  // namespace tarmac::lobby
