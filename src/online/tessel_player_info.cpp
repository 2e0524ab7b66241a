/*
 * Maps a number to a fixed opaque colour, with black for anything outside 0 to 7.
 */
#include "online/tessel_player_info.hpp"

namespace tarmac {

Color TesselPlayerInfo::GetColor(int colorChoice) {
    switch (colorChoice) {
        case 0: return {1, 0, 0, 1};
        case 1: return {0, 1, 0, 1};
        case 2: return {0, 0, 1, 1};
        case 3: return {1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
        // Channels run from 0 to 1, so 235 becomes about 0.92.
        case 4: return {0, 1, 1, 1};
        case 5: return {0.5f, 0.5f, 0.5f, 1};
        case 6: return {1, 0, 1, 1};
        case 7: return {1, 1, 1, 1};
        default: return {0, 0, 0, 1};
    }
}

}  // namespace tarmac
