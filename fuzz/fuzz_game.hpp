#pragma once
// One headless game for the whole fuzzing run, built on first use: every component class of
// the engine and the game, the built-in assets and the shipped templates, as the game's data
// files see them. Its settings store lives in a temporary folder removed at exit.
#include "platform/core/engine.hpp"

namespace tarmac::fuzz {

Engine& headlessGame();

}  // namespace tarmac::fuzz
