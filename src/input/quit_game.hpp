#pragma once
// A button's way out of the game (the pause page's "QUIT GAME"): ends the application at
// the end of this frame, as closing the window does.
#include "platform/core/component.hpp"

namespace tarmac {

class QuitGame : public Component {
    TARMAC_COMPONENT(QuitGame)

    static void describeMethods(MethodList<QuitGame>& m);

    void F_QuitGame();
};

}  // namespace tarmac
