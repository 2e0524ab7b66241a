#pragma once
// The track page's buttons (and the one on the "TrackSelection" object that Play asks):
// leaf through the track table, cycle the CPU difficulty, open the shown track with the
// reward action, and Play, which loads the track asynchronously behind the loading page with
// "Loading NN%" following the load's progress.
#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class MainMenu;
class Menu_Manager;
struct SceneLoad;
namespace ui {
class Image;
class Text;
}  // namespace ui

class UIButtons : public Component {
    TARMAC_COMPONENT(UIButtons)

    Ref<MainMenu> obj_MainMenu;       // found on "ScrollMenu_Manager"
    bool RewardsAds = false;          // no behaviour
    Ref<SceneObject> Loading_Screen;  // no behaviour
    Ref<ui::Text> LoadingText;        // the loading page's label
    Ref<ui::Image> S_CurrentBackground;
    Ref<ui::Text> TextTableName;
    Ref<ui::Text> TextDifficulty;
    bool b_lock = true;  // the current track is locked
    Ref<Menu_Manager> menuManager;

    static void describe(FieldList<UIButtons>& f);
    static void describeMethods(MethodList<UIButtons>& m);

    void Awake() override;
    void Start() override;

    void LastScene();
    void NextScene();
    void LoadASceneWhenPlayIsPressed_MainMenu();
    void Unlock_A_Lock();
    // The locked-track action: only a log line.
    void UnlockIfNo_QormAds();
    void chooseDifficulty();
    // Starts the track loading sequence.
    void AsynchronousLoad();
    // The reward action: opens the current track.
    void F_Reward();
    void ShowRewardedAd();
    void ShowDefaultAd() {}
    void UIButtonUpdateLeaderboardSystem();
    void F_QuitGame();

    // The label's text for a load at `progress` (0 .. 0.9 while loading, 1 when active).
    static std::string loadingText(float progress);
    static const char* difficultyName(int difficulty);
    // The running track load, while there is one.
    const std::shared_ptr<SceneLoad>& currentLoad() const { return load_; }

private:
    Sequence I_AsynchronousLoad();
    // The lock state of the current track, on the marker and on the "TrackSelection" object.
    void refreshLock();
    void afterTrackChange();
    void showDifficulty(int difficulty);

    std::shared_ptr<SceneLoad> load_;
};

}  // namespace tarmac
