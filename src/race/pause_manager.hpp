#pragma once
// The pause broadcaster on "PauseManager": flips the pause toggle of every race component
// (countdown, session manager, cars and their CPU drivers, cameras, particle effects, lap
// counter). The engine's clock keeps running; each component freezes itself.
#include "platform/core/component.hpp"

namespace tarmac {

class PauseManager : public Component {
    TARMAC_COMPONENT(PauseManager)

    static void describeMethods(MethodList<PauseManager>& m) { m.method<&PauseManager::PauseGame>("PauseGame"); }

    // Toggles the whole race between running and paused.
    void PauseGame();
};

}  // namespace tarmac
