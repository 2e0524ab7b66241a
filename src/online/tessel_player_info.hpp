#pragma once
// The player property keys the online scenes share, and the colour of each service player
// number (an overview line's text colour).
#include "platform/core/math.hpp"

namespace tarmac {

struct TesselPlayerInfo {
    static constexpr const char* PLAYER_LIVES = "PlayerLives";
    static constexpr const char* PLAYER_READY = "IsPlayerReady";
    static constexpr const char* PLAYER_LOADED_LEVEL = "PlayerLoadedLevel";

    // 0 red, 1 green, 2 blue, 3 yellow, 4 cyan, 5 grey, 6 magenta, 7 white, any other black.
    static Color GetColor(int colorChoice);
};

}  // namespace tarmac
