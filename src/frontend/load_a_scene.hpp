#pragma once
// Scene loading for buttons (restart, quit to the menu, a track, a scene by index). Every
// operation starts its own timed sequence, which ends once the load has been started; the
// new scene replaces the current one as soon as it is ready.
#include <string>

#include "platform/core/component.hpp"

namespace tarmac {

class LoadAScene : public Component {
    TARMAC_COMPONENT(LoadAScene)

    static void describeMethods(MethodList<LoadAScene>& m);

    // Loads the scene of that name.
    void KVR_LoadAScene(std::string scenName);
    // Shows page `loadingScreen` of "Canvas_MainMenu" (when it exists), then loads "Menu".
    // A build without a "Menu" scene goes back to its first scene instead.
    void KVR_LoadMenuScene(int loadingScreen);
    // Loads the scene with build index `value` at the end of the second frame from now.
    void LoadASceneWithThisNumber(int value);
    // Loads the running scene again (restart).
    void ReloadAScene();

    static constexpr const char* kMenuScene = "Menu";

private:
    Sequence I_LoadByName(std::string name);
    Sequence I_LoadByIndex(int index);
};

}  // namespace tarmac
