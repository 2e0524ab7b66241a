/*
 * Starts scene loads on request, one at a time. Each public method first asks loading() and drops
 * the request if a load is under way, then starts a sequence that keeps the engine's load in
 * load_.
 */
#include "frontend/load_a_scene.hpp"

#include "frontend/menu_manager.hpp"
#include "platform/core/core.hpp"

namespace tarmac {

void LoadAScene::describeMethods(MethodList<LoadAScene>& m) {
    m.method<&LoadAScene::KVR_LoadAScene>("KVR_LoadAScene");
    m.method<&LoadAScene::KVR_LoadMenuScene>("KVR_LoadMenuScene");
    m.method<&LoadAScene::LoadASceneWithThisNumber>("LoadASceneWithThisNumber");
    m.method<&LoadAScene::ReloadAScene>("ReloadAScene");
}

// The sequence checks cover the time before load_ is set, such as the two frames I_LoadByIndex
// waits. The names must match those given to startSequence.
bool LoadAScene::loading() const {
    return isSequenceRunning("I_LoadByName") || isSequenceRunning("I_LoadByIndex") || (load_ && !load_->isDone);
}

// The engine's load is allowed to switch as soon as it is ready. An unknown scene is logged by
// the engine and gives no load, so a later request is served.
void LoadAScene::startLoad(std::shared_ptr<SceneLoad> load) { load_ = std::move(load); }

Sequence LoadAScene::I_LoadByName(std::string name) {
    startLoad(engine().loadSceneAsync(name));
    co_return;
}

Sequence LoadAScene::I_LoadByIndex(int index) {
    co_await endOfFrame();
    co_await endOfFrame();
    startLoad(engine().loadSceneAsync(index));
}

void LoadAScene::KVR_LoadAScene(std::string scenName) {
    if (loading()) return;
    startSequence("I_LoadByName", I_LoadByName(std::move(scenName)));
}

void LoadAScene::KVR_LoadMenuScene(int loadingScreen) {
    if (loading()) return;
    // The page is switched before the load is requested, so it can be seen meanwhile.
    if (auto canvas = scene().find("Canvas_MainMenu"))
        if (auto* pages = canvas->get<Menu_Manager>()) pages->GoToOtherPageWithHisNumber(loadingScreen);
    const SceneSource* source = engine().sceneSource();
    // The first scene stands in only if the source lists scenes but not kMenuScene; otherwise
    // kMenuScene is requested by name.
    if (source && source->sceneIndex(kMenuScene) < 0 && source->sceneCount() > 0) {
        log().warning(std::string("There is no \"") + kMenuScene + "\" scene: back to the first scene");
        startSequence("I_LoadByName", I_LoadByName(source->sceneName(0)));
        return;
    }
    startSequence("I_LoadByName", I_LoadByName(kMenuScene));
}

void LoadAScene::LoadASceneWithThisNumber(int value) {
    if (loading()) return;
    startSequence("I_LoadByIndex", I_LoadByIndex(value));
}

void LoadAScene::ReloadAScene() {
    if (loading()) return;
    startSequence("I_LoadByName", I_LoadByName(scene().name()));
}

}  // namespace tarmac
