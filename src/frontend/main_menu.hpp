#pragma once
// The main menu's track table, on "ScrollMenu_Manager": one entry per track in parallel
// lists, and the index of the track on show. At its creation it seeds every track's default
// leaderboard on the very first start, opens the tracks the table marks open, and shows the
// current track (name, thumbnail, background, lock marker). The track page's buttons
// (UIButtons) leaf through it; the leaderboard page shows the leaderboard of its track.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/sprite.hpp"

namespace tarmac {

class SettingsStore;
namespace ui {
class Image;
class Text;
}  // namespace ui

class MainMenu : public Component {
    TARMAC_COMPONENT(MainMenu)

    // A track's default leaderboard, written once on the first start.
    struct _LeadName {
        std::vector<std::string> Names;
        std::vector<int> Score;  // milliseconds, parallel to Names
        // Kept for the designers' editor; not read.
        std::vector<std::string> Minutes;
        std::vector<std::string> Seconds;
        std::vector<std::string> Milli;
        static void describe(FieldList<_LeadName>& f);
    };

    std::vector<std::string> TableName;  // display names
    std::vector<std::string> SceneName;  // scenes to load; prefixes of the lock and leaderboard keys
    std::vector<bool> UnlockOrLock;      // open from the first start
    std::vector<std::shared_ptr<const ui::Sprite>> TableSpriteList;            // thumbnails
    std::vector<std::shared_ptr<const ui::Sprite>> TableBackgroundSpriteList;  // page backgrounds
    std::vector<Vec2> TableVector2SpriteList;                                  // background scales
    std::vector<_LeadName> LeadName;
    // Editor data without behaviour in the game.
    std::vector<bool> ShowLeaderboard;
    bool ShowParts = false;
    bool ShowSettingsInfos = false;
    int CheckModification = 0;

    int CurrentScene = 0;         // the track on show
    Ref<SceneObject> ButtonLock;  // shown over a locked track
    Ref<ui::Image> S_LastScene;
    Ref<ui::Image> S_CurrentScene;
    Ref<ui::Image> S_NextScene;
    Ref<ui::Image> S_CurrentBackground;
    Ref<ui::Text> TextTableName;

    static void describe(FieldList<MainMenu>& f);

    void Awake() override;

    int trackCount() const { return static_cast<int>(SceneName.size()); }
    // Track i's lock key holds "Unlocked".
    bool isUnlocked(int track) const;
    // Whether a track counts as locked for the track page: locked unless the lock marker
    // exists and the track's key holds "Unlocked".
    bool lockedOnPage(int track) const;
    // Shows or hides the lock marker for a track.
    void showLockMarker(int track);
    // The background picture of the current track, scaled by its entry, on `holder`.
    void showBackground(ui::Image* holder) const;
    // The thumbnail of track `track` (wrapped into the table) on `holder`.
    void showThumbnail(ui::Image* holder, int track) const;
    const std::string& sceneNameOf(int track) const;
    const std::string& tableNameOf(int track) const;

private:
    void seedFirstStart(SettingsStore& store);
    void openDefaultTracks(SettingsStore& store);
    void readShownTrack(SettingsStore& store);
};

}  // namespace tarmac
