/*
 * Lets data call F_QuitGame by name, which asks the engine to quit.
 */
#include "input/quit_game.hpp"

#include "platform/core/engine.hpp"

namespace tarmac {

void QuitGame::describeMethods(MethodList<QuitGame>& m) { m.method<&QuitGame::F_QuitGame>("F_QuitGame"); }

void QuitGame::F_QuitGame() { engine().quit(); }

}  // namespace tarmac
