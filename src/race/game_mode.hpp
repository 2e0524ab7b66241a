#pragma once
// The game mode of this race, as the menu stored it under "Which_GameMode": read as one of
// the four modes, so that the code asks `storedGameMode(engine()) == GameMode::TimeTrial`
// instead of comparing texts.
#include <string_view>

namespace tarmac {

class Engine;

enum class GameMode { Unknown, Arcade, TimeTrial, Championship, OnlineMultiPlayer };

// The mode a stored text names; Unknown for an empty or any other text.
GameMode gameModeNamed(std::string_view text);

// The stored mode; Unknown without a settings store or without a known mode in it.
GameMode storedGameMode(const Engine& engine);

}  // namespace tarmac
