/*
 * Track buttons move the index CurrentScene in the MainMenu, and afterTrackChange then redraws
 * thumbnails, lock, backgrounds and name from it and stores it. The lock state travels from
 * refreshLock to the b_lock of the component on the "TrackSelection" object, and Play reads b_lock
 * to choose between loading and the unlock path. Awake has to find the MainMenu first, since
 * leafing, unlocking and the reward return early without it. Loading runs as a sequence over
 * several frames, with load_ holding the load in progress.
 */
#include "frontend/ui_buttons.hpp"

#include <algorithm>
#include <cmath>

#include "championship/leaderboard_system.hpp"
#include "frontend/main_menu.hpp"
#include "frontend/menu_manager.hpp"
#include "platform/core/core.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "race/settings_keys.hpp"

namespace tarmac {

namespace {

constexpr int kLoadingPage = 10;
// Must equal the number of names in difficultyName, because chooseDifficulty wraps at this count.
constexpr int kDifficulties = 3;

// A whole number with "," between groups of three digits.
std::string withGroupSeparators(long long n) {
    // The sign is left off here and put back at the end, so no separator can land right after a
    // minus.
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Working from the right keeps the remaining positions valid: "1234567" gets a comma at 4,
    // then at 1, giving "1,234,567". Stopping above 0 keeps "123" from starting with a comma.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return n < 0 ? "-" + digits : digits;
}

}  // namespace

void UIButtons::describe(FieldList<UIButtons>& f) {
    f.field<&UIButtons::obj_MainMenu>("obj_MainMenu");
    f.field<&UIButtons::RewardsAds>("RewardsAds");
    f.field<&UIButtons::Loading_Screen>("Loading_Screen");
    f.field<&UIButtons::LoadingText>("LoadingText");
    f.field<&UIButtons::S_CurrentBackground>("S_CurrentBackground");
    f.field<&UIButtons::TextTableName>("TextTableName");
    f.field<&UIButtons::TextDifficulty>("TextDifficulty");
    f.field<&UIButtons::b_lock>("b_lock");
    f.field<&UIButtons::menuManager>("menuManager");
}

void UIButtons::describeMethods(MethodList<UIButtons>& m) {
    m.method<&UIButtons::LastScene>("LastScene");
    m.method<&UIButtons::NextScene>("NextScene");
    m.method<&UIButtons::LoadASceneWhenPlayIsPressed_MainMenu>("LoadASceneWhenPlayIsPressed_MainMenu");
    m.method<&UIButtons::Unlock_A_Lock>("Unlock_A_Lock");
    m.method<&UIButtons::UnlockIfNo_QormAds>("UnlockIfNo_QormAds");
    m.method<&UIButtons::chooseDifficulty>("chooseDifficulty");
    m.method<&UIButtons::AsynchronousLoad>("AsynchronousLoad");
    m.method<&UIButtons::F_Reward>("F_Reward");
    m.method<&UIButtons::ShowRewardedAd>("ShowRewardedAd");
    m.method<&UIButtons::ShowDefaultAd>("ShowDefaultAd");
    m.method<&UIButtons::UIButtonUpdateLeaderboardSystem>("UIButtonUpdateLeaderboardSystem");
    m.method<&UIButtons::F_QuitGame>("F_QuitGame");
}

const char* UIButtons::difficultyName(int difficulty) {
    switch (difficulty) {
        case 0:
            return "Easy";
        case 1:
            return "Medium";
        case 2:
            return "Expert";
        default:
            // Null tells showDifficulty to leave the label as it is.
            return nullptr;
    }
}

std::string UIButtons::loadingText(float progress) {
    // Progress is scaled so that kReady reads as 100% and half of it as 50%. The clamp holds the
    // final value 1 at 100%.
    const float p = std::clamp(progress / SceneLoad::kReady, 0.0f, 1.0f);
    return "Loading " + withGroupSeparators(std::lround(p * 100.0f)) + "%";
}

void UIButtons::Awake() {
    if (auto holder = scene().find("ScrollMenu_Manager")) obj_MainMenu = holder->get<MainMenu>();
    refreshLock();
    if (const auto* store = engine().service<SettingsStore>()) showDifficulty(store->getInt(keys::DifficultyChoise));
}

void UIButtons::Start() {
    // This can only clear b_lock, which starts true. Without a ButtonLock it keeps its value, and
    // Play still gets through, because Unlock_A_Lock counts a menu without that marker as open.
    if (obj_MainMenu && obj_MainMenu->ButtonLock && obj_MainMenu->isUnlocked(obj_MainMenu->CurrentScene))
        b_lock = false;
}

void UIButtons::refreshLock() {
    if (!obj_MainMenu) return;
    const int track = obj_MainMenu->CurrentScene;
    const bool locked = obj_MainMenu->lockedOnPage(track);
    if (obj_MainMenu->ButtonLock) obj_MainMenu->ButtonLock->setActive(locked);
    // The component that leafs through tracks need not be the one Play asks, so the result is
    // written to the one on "TrackSelection" and not to this object's own b_lock.
    if (auto holder = scene().find("TrackSelection"))
        if (auto* buttons = holder->get<UIButtons>()) buttons->b_lock = locked;
}

void UIButtons::showDifficulty(int difficulty) {
    if (!TextDifficulty) return;
    if (const char* name = difficultyName(difficulty)) TextDifficulty->text = name;
}

void UIButtons::LastScene() {
    if (!obj_MainMenu || obj_MainMenu->trackCount() == 0) return;
    MainMenu& menu = *obj_MainMenu;
    // Wraps from the first track to the last: with 5 tracks, 0 becomes 4. The guard above keeps an
    // empty table from giving -1.
    menu.CurrentScene = menu.CurrentScene - 1 < 0 ? menu.trackCount() - 1 : menu.CurrentScene - 1;
    afterTrackChange();
}

void UIButtons::NextScene() {
    if (!obj_MainMenu || obj_MainMenu->trackCount() == 0) return;
    MainMenu& menu = *obj_MainMenu;
    // The remainder wraps the last track to the first. An empty table must be turned away before
    // this, as it would divide by zero.
    menu.CurrentScene = (menu.CurrentScene + 1) % menu.trackCount();
    afterTrackChange();
}

void UIButtons::afterTrackChange() {
    // Dereferenced without a test: both callers have already checked obj_MainMenu.
    MainMenu& menu = *obj_MainMenu;
    const int current = menu.CurrentScene;
    // The neighbours are passed without wrapping, so showThumbnail receives -1 at the first track
    // and trackCount() at the last.
    menu.showThumbnail(menu.S_LastScene.get(), current - 1);
    menu.showThumbnail(menu.S_CurrentScene.get(), current);
    menu.showThumbnail(menu.S_NextScene.get(), current + 1);
    refreshLock();
    menu.showBackground(menu.S_CurrentBackground.get());
    // Both references may point to the same image, which is then drawn once.
    if (S_CurrentBackground && S_CurrentBackground != menu.S_CurrentBackground)
        menu.showBackground(S_CurrentBackground.get());
    if (TextTableName) TextTableName->text = menu.tableNameOf(current);
    if (auto* store = engine().service<SettingsStore>()) store->setInt(keys::LastTableLoaded, current);
}

void UIButtons::LoadASceneWhenPlayIsPressed_MainMenu() {
    if (!b_lock)
        AsynchronousLoad();
    else
        Unlock_A_Lock();
}

void UIButtons::Unlock_A_Lock() {
    if (!obj_MainMenu) return;
    MainMenu& menu = *obj_MainMenu;
    if (menu.TextTableName) menu.TextTableName->text = menu.tableNameOf(menu.CurrentScene);
    // Asks the menu again and does not rely on b_lock, which is a copy and may still hold its
    // starting value.
    const bool open = !menu.ButtonLock || menu.isUnlocked(menu.CurrentScene);
    if (open)
        AsynchronousLoad();
    else
        UnlockIfNo_QormAds();
}

void UIButtons::UnlockIfNo_QormAds() { log().info("Script your code to unlock this Scene"); }

void UIButtons::chooseDifficulty() {
    auto* store = engine().service<SettingsStore>();
    if (!store) return;
    int next = 0;
    // The second remainder keeps the result within 0 to 2 even for a negative stored value: 2
    // gives 0, and -5 gives -4, then -1, then 2. With no stored key the cycle starts at 0.
    if (store->hasKey(keys::DifficultyChoise))
        next = ((store->getInt(keys::DifficultyChoise) + 1) % kDifficulties + kDifficulties) % kDifficulties;
    store->setInt(keys::DifficultyChoise, next);
    showDifficulty(next);
}

void UIButtons::AsynchronousLoad() {
    // A second Play while a track is loading would start a second load behind the first.
    if (isSequenceRunning("I_AsynchronousLoad")) return;
    // The name must match the one tested above, or the guard against a second load stops working.
    startSequence("I_AsynchronousLoad", I_AsynchronousLoad());
}

Sequence UIButtons::I_AsynchronousLoad() {
    if (menuManager) menuManager->GoToOtherPageWithHisNumber(kLoadingPage);
    // Lets the frame with the loading page finish before the load begins.
    co_await endOfFrame();
    if (!obj_MainMenu) co_return;
    load_ = engine().loadSceneAsync(obj_MainMenu->sceneNameOf(obj_MainMenu->CurrentScene));
    if (!load_) co_return;  // not in the scene list: the engine has said so
    // Holds the new scene back until the loop below has written the label for a load that reached
    // kReady.
    load_->allowSceneActivation = false;
    while (!load_->isDone) {
        if (LoadingText) LoadingText->text = loadingText(load_->progress);
        if (load_->progress >= SceneLoad::kReady) load_->allowSceneActivation = true;
        // Gives control back to the engine between checks; without it the loop would block the
        // frame it is waiting on.
        co_await nextFrame();
    }
}

void UIButtons::F_Reward() {
    if (!obj_MainMenu) return;
    MainMenu& menu = *obj_MainMenu;
    const int current = menu.CurrentScene;
    // The unlock is stored under the scene's name, not its index. The lines after it bring b_lock,
    // the marker and the menu's list into line, so the track opens without a reload.
    if (auto* store = engine().service<SettingsStore>())
        store->setString(keys::trackLock(menu.sceneNameOf(current)), keys::Unlocked);
    b_lock = false;
    if (menu.ButtonLock) menu.ButtonLock->setActive(false);
    if (current >= 0 && current < menu.trackCount()) {
        // Grows a short list so the index is valid, with the added entries locked: for size 2 and
        // track 4 it becomes 5 long, entries 2 and 3 stay false and 4 is set. The range test above
        // also keeps a negative index from turning into a huge size.
        if (static_cast<int>(menu.UnlockOrLock.size()) <= current)
            menu.UnlockOrLock.resize(static_cast<std::size_t>(current) + 1, false);
        menu.UnlockOrLock[static_cast<std::size_t>(current)] = true;
    }
}

void UIButtons::ShowRewardedAd() { log().info("Ads not ready rewardedVideo"); }

void UIButtons::UIButtonUpdateLeaderboardSystem() {
    if (auto holder = scene().find("LeaderboardSystem"))
        if (auto* leaderboard = holder->get<LeaderboardSystem>()) leaderboard->UpdateLeaderboard();
}

void UIButtons::F_QuitGame() { engine().quit(); }

}  // namespace tarmac
