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

// The stored mode; Arcade when the menu has stored none yet (a fresh store: a race always
// has its players), Unknown without a settings store or for a text that names no mode.
GameMode storedGameMode(const Engine& engine);

// The stored "HowManyPlayers"; 1 when none is stored yet (or without a settings store).
int storedHowManyPlayers(const Engine& engine);

}  // namespace tarmac
