/*
 * Fills the track page from the parallel track lists and the settings store, and answers lookups
 * by track index. Awake first settles CurrentScene and the lock keys in the store, then draws the
 * marker, name and pictures from them. The text and lock lookups accept an index outside the table
 * and give empty text or "not unlocked" for it, while thumbnails wrap round the table instead.
 * Without a settings store Awake leaves the page as the scene has it.
 */
#include "frontend/main_menu.hpp"

#include "championship/leaderboard_text.hpp"
#include "platform/core/core.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "race/settings_keys.hpp"

namespace tarmac {

namespace {
// The lookups below return references, so their empty answer has to be an object that outlives the
// call.
const std::string kNoText;

// Index `i` wrapped into a table of `n` entries (n > 0).
int wrapped(int i, int n) { return ((i % n) + n) % n; }
}  // namespace

void MainMenu::_LeadName::describe(FieldList<_LeadName>& f) {
    f.field<&_LeadName::Names>("Names");
    f.field<&_LeadName::Score>("Score");
    f.field<&_LeadName::Minutes>("Minutes");
    f.field<&_LeadName::Seconds>("Seconds");
    f.field<&_LeadName::Milli>("Milli");
}

// The lists are registered one by one and nothing here makes their lengths agree, so the methods
// check a list's size before indexing it.
void MainMenu::describe(FieldList<MainMenu>& f) {
    f.field<&MainMenu::TableName>("TableName");
    f.field<&MainMenu::SceneName>("SceneName");
    f.field<&MainMenu::UnlockOrLock>("UnlockOrLock");
    f.field<&MainMenu::TableSpriteList>("TableSpriteList");
    f.field<&MainMenu::TableBackgroundSpriteList>("TableBackgroundSpriteList");
    f.field<&MainMenu::TableVector2SpriteList>("TableVector2SpriteList");
    f.field<&MainMenu::LeadName>("LeadName");
    f.field<&MainMenu::ShowLeaderboard>("ShowLeaderboard");
    f.field<&MainMenu::ShowParts>("ShowParts");
    f.field<&MainMenu::ShowSettingsInfos>("ShowSettingsInfos");
    f.field<&MainMenu::CheckModification>("CheckModification");
    f.field<&MainMenu::CurrentScene>("CurrentScene");
    f.field<&MainMenu::ButtonLock>("ButtonLock");
    f.field<&MainMenu::S_LastScene>("S_LastScene");
    f.field<&MainMenu::S_CurrentScene>("S_CurrentScene");
    f.field<&MainMenu::S_NextScene>("S_NextScene");
    f.field<&MainMenu::S_CurrentBackground>("S_CurrentBackground");
    f.field<&MainMenu::TextTableName>("TextTableName");
}

const std::string& MainMenu::sceneNameOf(int track) const {
    return track >= 0 && track < trackCount() ? SceneName[static_cast<std::size_t>(track)] : kNoText;
}

// Bounded by TableName's own length, not trackCount(): a track with a scene but no display name
// gets empty text.
const std::string& MainMenu::tableNameOf(int track) const {
    return track >= 0 && track < static_cast<int>(TableName.size()) ? TableName[static_cast<std::size_t>(track)]
                                                                    : kNoText;
}

bool MainMenu::isUnlocked(int track) const {
    const auto* store = engine().service<SettingsStore>();
    if (!store || track < 0 || track >= trackCount()) return false;
    const std::string key = keys::trackLock(sceneNameOf(track));
    return store->hasKey(key) && store->getString(key) == keys::Unlocked;
}

bool MainMenu::lockedOnPage(int track) const { return !(ButtonLock && isUnlocked(track)); }

void MainMenu::showLockMarker(int track) {
    if (ButtonLock) ButtonLock->setActive(!isUnlocked(track));
}

void MainMenu::showBackground(ui::Image* holder) const {
    if (!holder || CurrentScene < 0) return;
    const auto i = static_cast<std::size_t>(CurrentScene);
    // A missing picture clears the holder, but a missing scale entry leaves the holder's scale as
    // it was.
    holder->sprite = i < TableBackgroundSpriteList.size() ? TableBackgroundSpriteList[i] : nullptr;
    if (i < TableVector2SpriteList.size()) {
        const Vec2 scale = TableVector2SpriteList[i];
        holder->object().transform().setLocalScale({scale.x, scale.y, 1});
    }
}

void MainMenu::showThumbnail(ui::Image* holder, int track) const {
    // The empty table has to be caught here, because wrapped() divides by the track count. With 5
    // tracks, -1 gives ((-1 % 5) + 5) % 5 = 4, and 5 gives 0.
    if (!holder || trackCount() == 0) return;
    const auto i = static_cast<std::size_t>(wrapped(track, trackCount()));
    // A track without a picture shows the holder's plain colour.
    holder->sprite = i < TableSpriteList.size() ? TableSpriteList[i] : nullptr;
}

void MainMenu::Awake() {
    auto* store = engine().service<SettingsStore>();
    if (!store) return;
    readShownTrack(*store);
    // Has to come before showLockMarker, which reads the lock keys written here; otherwise a track
    // open by default would show its marker on the first start.
    openDefaultTracks(*store);
    showLockMarker(CurrentScene);
    if (TextTableName) TextTableName->text = tableNameOf(CurrentScene);
    showBackground(S_CurrentBackground.get());
    showThumbnail(S_CurrentScene.get(), CurrentScene);
    // The neighbours too, so that the page opens as it looks after a turn of the arrows.
    showThumbnail(S_LastScene.get(), CurrentScene - 1);
    showThumbnail(S_NextScene.get(), CurrentScene + 1);
}

void MainMenu::readShownTrack(SettingsStore& store) {
    // The absence of this key marks a first start. seedFirstStart writes it, so the default
    // leaderboards do not overwrite stored results at the next start.
    if (!store.hasKey(keys::LastTableLoaded)) {
        seedFirstStart(store);
        CurrentScene = 0;
        return;
    }
    CurrentScene = store.getInt(keys::LastTableLoaded);
    if (CurrentScene < 0 || CurrentScene >= trackCount()) {
        // The table shrank since the index was stored: start again from the first track.
        log().warning("LastTableLoaded = " + std::to_string(CurrentScene) + " is outside the " +
                      std::to_string(trackCount()) + " tracks of the table: track 0 is shown");
        CurrentScene = 0;
        store.setInt(keys::LastTableLoaded, 0);
    }
}

void MainMenu::seedFirstStart(SettingsStore& store) {
    store.setInt(keys::LastTableLoaded, 0);
    log().info("Start for the first Time");
    for (std::size_t i = 0; i < LeadName.size() && i < SceneName.size(); ++i)
        store.setString(keys::trackLeaderboard(SceneName[i]), leaderboardText(LeadName[i].Names, LeadName[i].Score));
}

// Runs at each creation of the menu, not just on the first start, so a track newly marked open in
// the table also opens on an existing store. It writes only the open state: an unmarked track
// keeps whatever its key holds.
void MainMenu::openDefaultTracks(SettingsStore& store) {
    for (std::size_t i = 0; i < UnlockOrLock.size() && i < SceneName.size(); ++i)
        if (UnlockOrLock[i]) store.setString(keys::trackLock(SceneName[i]), keys::Unlocked);
}

}  // namespace tarmac
