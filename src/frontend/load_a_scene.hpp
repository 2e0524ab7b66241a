#pragma once
// Scene loading for buttons (restart, quit to the menu, a track, a scene by index). Every
// operation starts its own timed sequence, which ends once the load has been started; the
// new scene replaces the current one as soon as it is ready. While one load is under way
// (from the request until the scene switches, or until the load turns out impossible) a
// further request is ignored, so that a double click never loads twice.
#include <memory>
#include <string>

#include "platform/core/component.hpp"

namespace tarmac {

struct SceneLoad;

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

    // A load asked for here has not yet replaced the scene.
    bool loading() const;

    static constexpr const char* kMenuScene = "Menu";

private:
    Sequence I_LoadByName(std::string name);
    Sequence I_LoadByIndex(int index);
    // Keeps the engine's load, to tell when it is done.
    void startLoad(std::shared_ptr<SceneLoad> load);

    std::shared_ptr<SceneLoad> load_;
};

}  // namespace tarmac
