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
    return store ? gameModeNamed(store->getString(keys::WhichGameMode)) : GameMode::Unknown;
}

}  // namespace tarmac
