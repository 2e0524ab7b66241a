/*
 * Reads the race's mode and player count from the settings store on every call, caching nothing; a
 * mode text must equal one of the four keys exactly.
 */
#include "race/game_mode.hpp"

#include "platform/core/engine.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/settings_keys.hpp"

namespace tarmac {

GameMode gameModeNamed(std::string_view text) {
    if (text == keys::mode::Arcade) return GameMode::Arcade;
    if (text == keys::mode::TimeTrial) return GameMode::TimeTrial;
    if (text == keys::mode::Championship) return GameMode::Championship;
    if (text == keys::mode::OnlineMultiPlayer) return GameMode::OnlineMultiPlayer;
    return GameMode::Unknown;
}

GameMode storedGameMode(const Engine& engine) {
    const auto* store = engine.service<SettingsStore>();
    if (!store) return GameMode::Unknown;
    if (!store->hasKey(keys::WhichGameMode)) return GameMode::Arcade;
    return gameModeNamed(store->getString(keys::WhichGameMode));
}

int storedHowManyPlayers(const Engine& engine) {
    const auto* store = engine.service<SettingsStore>();
    // The && binds tighter than ?:, so a null store also yields 1 and getInt is not reached.
    return store && store->hasKey(keys::HowManyPlayers) ? store->getInt(keys::HowManyPlayers) : 1;
}

}  // namespace tarmac
