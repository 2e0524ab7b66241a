// The track table and the track page's buttons: the first start (leaderboard seeds, the
// stored index), locks, leafing through three tracks, the difficulty button, the reward
// action, and Play: on a locked track, and on an open one, where the loading page's label
// rises to 100 and the track scene takes over.
#include <gtest/gtest.h>

#include <optional>

#include "frontend/main_menu.hpp"
#include "frontend/menu_manager.hpp"
#include "frontend/ui_buttons.hpp"
#include "race/settings_keys.hpp"
#include "support/named_scenes.hpp"
#include "support/world.hpp"

namespace tarmac::test {
namespace {

// The position in this list is the track number used in the table, the store and the cases below:
// 0 is Oval, 1 is Canyon, 2 is Harbour. The names also serve as scene names and as parts of the
// store keys.
const std::vector<std::string> kTracks{"Oval", "Canyon", "Harbour"};

// One picture per track, told apart by their width.
std::shared_ptr<const ui::Sprite> picture(int width) {
    auto image = std::make_shared<ui::UiImage>();
    image->width = width;
    image->height = 1;
    // Four bytes a pixel, one row high: a picture 10 wide needs 40 bytes.
    image->pixels.assign(static_cast<std::size_t>(width) * 4, 255);
    return ui::Sprite::whole(image);
}
// Gives 0 for a holder without a sprite, which no track's picture can be mistaken for, as their
// widths start at 10 and 20.
int widthOf(const ui::Image& holder) { return holder.sprite ? holder.sprite->image->width : 0; }

struct TableOptions {
    // By default only Canyon, track 1, is locked.
    std::vector<bool> open{true, false, true};
    bool lockMarker = true;
    int pictures = 3;  // thumbnails given, from the first track on
};

// The menu scene's track table and track page, as the menu scene lays them out: the table on
// "ScrollMenu_Manager", the Play button's UIButtons on "TrackSelection", a page manager
// with the loading page.
class TrackPage : public World {
public:
    TrackPage() : World({.physics = false, .audio = false}) {
        // The scenes of a small build: the menu and the three tracks.
        engine.setSceneSource(
            std::make_unique<NamedScenes>(std::vector<std::string>{"Menu", "Oval", "Canyon", "Harbour"}));
        // The menu scene has to be current before build(), which hands its objects to whatever
        // scene is loaded.
        engine.loadSceneNow("Menu");
    }

    // Objects are made outside the scene and brought to life together, as a loaded scene's
    // are, so that every creation step sees the fields set.
    void build(const TableOptions& options = {}) {
        SceneObject& canvas = make("Canvas_MainMenu");
        pages = &canvas.add<Menu_Manager>();
        // Play opens page 10, so the list must reach at least that index; twelve pages give 0 to
        // 11.
        for (int n = 0; n < 12; ++n)
            pages->List_GroupCanvas.emplace_back(&canvas.addChild("Page").add<ui::CanvasGroup>());
        table = &make("ScrollMenu_Manager").add<MainMenu>();
        table->SceneName = kTracks;
        table->TableName = {"The Oval", "Red Canyon", "Harbour Loop"};
        table->UnlockOrLock = options.open;
        // Track i gets a thumbnail 10 + i wide, a background 20 + i wide and a background scale of
        // 1 + i by 2, so a width tells both the track and the kind of picture. With fewer pictures
        // than tracks, the three lists end early while the table still has three tracks.
        for (int i = 0; i < options.pictures; ++i) {
            table->TableSpriteList.push_back(picture(10 + i));
            table->TableBackgroundSpriteList.push_back(picture(20 + i));
            table->TableVector2SpriteList.push_back({1.0f + static_cast<float>(i), 2});
        }
        // Only Oval has names and scores; the other two entries stay empty to show what an empty
        // board is stored as.
        table->LeadName.resize(3);
        table->LeadName[0].Names = {"A", "B"};
        table->LeadName[0].Score = {10, 20};
        if (options.lockMarker) table->ButtonLock = &make("ButtonLock");
        table->S_LastScene = &make("S_LastScene").add<ui::Image>();
        table->S_CurrentScene = &make("S_CurrentScene").add<ui::Image>();
        table->S_NextScene = &make("S_NextScene").add<ui::Image>();
        table->S_CurrentBackground = &make("S_CurrentBackground").add<ui::Image>();
        title = &make("TrackName").add<ui::Text>();
        table->TextTableName = title;
        buttons = &make("TrackSelection").add<UIButtons>();
        buttons->TextTableName = title;
        buttons->TextDifficulty = &make("Difficulty").add<ui::Text>();
        buttons->LoadingText = &make("LoadingText").add<ui::Text>();
        buttons->menuManager = pages;
        // Only ownership moves here. The objects stay where they are in memory, so the pointers
        // set above remain valid, but made_ is used up and build() is meant to run once for each
        // world.
        scene().adoptAll(std::move(made_));
        // The creation steps read the store during this frame, so a test that wants a stored
        // track, lock or difficulty must write it before build().
        frames(1);
    }

    // False as well when the table has no lock marker at all.
    bool lockShown() const { return table->ButtonLock && table->ButtonLock->activeSelf(); }
    std::string lockKey(int track) const { return keys::trackLock(kTracks[static_cast<std::size_t>(track)]); }

    Menu_Manager* pages = nullptr;
    MainMenu* table = nullptr;
    UIButtons* buttons = nullptr;
    ui::Text* title = nullptr;

private:
    // The returned reference survives later calls: when the vector grows it moves the owning
    // pointers, not the objects.
    SceneObject& make(std::string name) {
        made_.push_back(std::make_unique<SceneObject>(std::move(name)));
        return *made_.back();
    }
    std::vector<std::unique_ptr<SceneObject>> made_;
};

TEST(TrackTable, FirstStartSeedsTheLeaderboardsAndShowsTheFirstTrack) {
    TrackPage world;
    world.build();
    // Each entry is written as name, score, an empty field and the score again, each followed by a
    // comma: A with 10 becomes "A,10,,10,".
    EXPECT_EQ(world.store().getString(keys::trackLeaderboard("Oval")), "A,10,,10,B,20,,20,");
    EXPECT_TRUE(world.store().hasKey(keys::trackLeaderboard("Canyon")));
    // Canyon has no names, yet its key is written, with an empty text.
    EXPECT_EQ(world.store().getString(keys::trackLeaderboard("Canyon")), "");
    EXPECT_TRUE(world.store().hasKey(keys::LastTableLoaded));
    EXPECT_EQ(world.store().getInt(keys::LastTableLoaded), 0);
    EXPECT_EQ(world.engine.log().count("Start for the first Time"), 1);
    EXPECT_EQ(world.table->CurrentScene, 0);
    EXPECT_EQ(world.title->text, "The Oval");
    EXPECT_EQ(widthOf(*world.table->S_CurrentScene), 10);
    EXPECT_EQ(widthOf(*world.table->S_CurrentBackground), 20);
    // The scale comes from the first track's pair, 1 and 2; the depth stays 1.
    EXPECT_EQ(world.table->S_CurrentBackground->transform().localScale(), Vec3(1, 2, 1));
}

TEST(TrackTable, ALaterStartKeepsTheLeaderboardsAndReopensTheLastTrack) {
    TrackPage world;
    world.store().setInt(keys::LastTableLoaded, 2);
    // Unlike the seeds of the table, which begin with A and 10, so seeding again would show at
    // once.
    world.store().setString(keys::trackLeaderboard("Oval"), "ZED,5,,5,");
    world.build();
    EXPECT_EQ(world.store().getString(keys::trackLeaderboard("Oval")), "ZED,5,,5,");
    EXPECT_FALSE(world.engine.log().contains("Start for the first Time"));
    EXPECT_EQ(world.table->CurrentScene, 2);
    EXPECT_EQ(world.title->text, "Harbour Loop");
}

TEST(TrackTable, AStoredTrackBeyondTheTableFallsBackToTheFirst) {
    // With three tracks the valid numbers are 0 to 2: 3 is the first one past the end, 40 is far
    // beyond it and -1 lies below. The fallback is also written back, so the store holds 0
    // afterwards.
    for (int stored : {3, 40, -1}) {
        SCOPED_TRACE(stored);
        TrackPage world;
        world.store().setInt(keys::LastTableLoaded, stored);
        world.build();
        EXPECT_EQ(world.table->CurrentScene, 0);
        EXPECT_EQ(world.store().getInt(keys::LastTableLoaded), 0);
        EXPECT_EQ(world.engine.log().count("LastTableLoaded = " + std::to_string(stored) + " is outside the 3 tracks"),
                  1);
        EXPECT_EQ(world.title->text, "The Oval");
    }
}

// An empty optional means that the key is absent, which is not the same as a key holding some
// other text.
struct LockCase {
    const char* what;
    bool openByTable;
    std::optional<std::string> storedBefore;
    std::optional<std::string> storedAfter;
    bool lockShown;
};

// A track is open when the table opens it or the store already says "Unlocked"; any other stored
// text counts as locked. A track the table opens is written as "Unlocked" even over "Locked",
// while one it locks leaves the store untouched, so a track opened earlier stays open.
TEST(TrackTable, TheTableOpensTracksAndNeverClosesThem) {
    const LockCase cases[] = {
        {"open by the table", true, std::nullopt, "Unlocked", false},
        {"locked by the table", false, std::nullopt, std::nullopt, true},
        {"opened earlier, locked by the table", false, "Unlocked", "Unlocked", false},
        {"another value locks", false, "Locked", "Locked", true},
        {"open by the table over another value", true, "Locked", "Unlocked", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TrackPage world;
        if (c.storedBefore) world.store().setString(world.lockKey(0), *c.storedBefore);
        // No last track is stored, so the page opens on track 0. The other two are locked, so a
        // hidden marker can only come from track 0.
        world.build({.open = {c.openByTable, false, false}});
        EXPECT_EQ(world.store().hasKey(world.lockKey(0)), c.storedAfter.has_value());
        if (c.storedAfter) {
            EXPECT_EQ(world.store().getString(world.lockKey(0)), *c.storedAfter);
        }
        EXPECT_EQ(world.lockShown(), c.lockShown);
        // The marker is what the player sees and b_lock is what Play goes by, so the two must
        // agree.
        EXPECT_EQ(world.buttons->b_lock, c.lockShown);
    }
}

// The last three numbers are the tracks in the left, middle and right thumbnails after the step,
// so current equals to.
struct LeafCase {
    int from;
    bool next;
    int to;
    int last, current, following;  // thumbnails shown, by track
};

TEST(TrackPageButtons, LeafingWrapsRoundThreeTracks) {
    // Going back from 0 lands on 2, with 1 before it and 0 after it; going on from 2 lands on 0,
    // with 2 before it and 1 after it.
    const LeafCase cases[] = {
        {0, false, 2, 1, 2, 0},
        {2, true, 0, 2, 0, 1},
        {0, true, 1, 0, 1, 2},
        {1, false, 0, 2, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << (c.next ? " next" : " last"));
        TrackPage world;
        world.store().setInt(keys::LastTableLoaded, c.from);
        world.build({.open = {true, false, true}});
        if (c.next)
            world.buttons->NextScene();
        else
            world.buttons->LastScene();
        EXPECT_EQ(world.table->CurrentScene, c.to);
        EXPECT_EQ(world.store().getInt(keys::LastTableLoaded), c.to);
        EXPECT_EQ(widthOf(*world.table->S_LastScene), 10 + c.last);
        EXPECT_EQ(widthOf(*world.table->S_CurrentScene), 10 + c.current);
        EXPECT_EQ(widthOf(*world.table->S_NextScene), 10 + c.following);
        EXPECT_EQ(widthOf(*world.table->S_CurrentBackground), 20 + c.to);
        EXPECT_EQ(world.title->text, world.table->TableName[static_cast<std::size_t>(c.to)]);
        // Track 1 is the only one this table locks, so the lock must follow the step and not keep
        // the state of the starting track.
        const bool locked = c.to == 1;
        EXPECT_EQ(world.lockShown(), locked);
        EXPECT_EQ(world.buttons->b_lock, locked);
    }
}

TEST(TrackPageButtons, MissingPicturesAndAMissingTableChangeNothingElse) {
    TrackPage world;
    // Only track 0 has pictures, so the step to track 1 asks for entries past the end of the
    // picture lists.
    world.build({.pictures = 1});
    world.buttons->NextScene();
    EXPECT_EQ(world.table->CurrentScene, 1);
    EXPECT_EQ(world.table->S_CurrentScene->sprite, nullptr) << "no thumbnail: the holder's plain colour";
    EXPECT_EQ(world.table->S_CurrentBackground->sprite, nullptr);
    world.scene().find("ScrollMenu_Manager")->destroy();
    world.frames(1);
    // With the table gone neither button may move the stored number, which stays at the 1 left by
    // the first step.
    world.buttons->NextScene();
    world.buttons->LastScene();
    EXPECT_EQ(world.store().getInt(keys::LastTableLoaded), 1);
    EXPECT_EQ(world.errors(), "");
}

TEST(TrackPageButtons, TheDifficultyButtonCyclesThroughThreeLevels) {
    // An absent key is not read as level 0: the first press gives 0, while a stored 0 moves on to
    // 1. From 2 it wraps to 0, and a stored 7, beyond the three levels, ends at 2 and not at 0.
    const std::pair<std::optional<int>, std::pair<int, const char*>> cases[] = {
        {std::nullopt, {0, "Easy"}}, {0, {1, "Medium"}}, {1, {2, "Expert"}}, {2, {0, "Easy"}}, {7, {2, "Expert"}},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored ? std::to_string(*stored) : "absent");
        TrackPage world;
        if (stored) world.store().setInt(keys::DifficultyChoise, *stored);
        world.build();
        world.buttons->chooseDifficulty();
        EXPECT_EQ(world.store().getInt(keys::DifficultyChoise), expected.first);
        EXPECT_EQ(world.buttons->TextDifficulty->text, expected.second);
    }
}

TEST(TrackPageButtons, TheDifficultyLabelShowsTheStoredLevelWhenThePageOpens) {
    TrackPage world;
    world.store().setInt(keys::DifficultyChoise, 1);
    world.build();
    EXPECT_EQ(world.buttons->TextDifficulty->text, "Medium");
}

TEST(TrackPageButtons, PlayOnALockedTrackOnlyLogs) {
    TrackPage world;
    world.store().setInt(keys::LastTableLoaded, 1);
    world.build();
    ASSERT_TRUE(world.buttons->b_lock);
    world.buttons->LoadASceneWhenPlayIsPressed_MainMenu();
    // Gives a load that was started by mistake a few frames to show itself.
    world.frames(3);
    EXPECT_TRUE(world.engine.log().contains("Script your code to unlock this Scene"));
    EXPECT_EQ(world.scene().name(), "Menu");
    EXPECT_EQ(world.pages->CurrentPage, 0) << "no loading page";
    EXPECT_FALSE(world.store().hasKey(world.lockKey(1)));
    EXPECT_EQ(world.buttons->currentLoad(), nullptr);
}

// The reward has to change four things together: the stored lock, b_lock, the marker and the
// table's own entry. If one were left behind, the page and a later start could disagree about the
// track.
TEST(TrackPageButtons, TheRewardOpensTheShownTrack) {
    TrackPage world;
    world.store().setInt(keys::LastTableLoaded, 1);
    world.build();
    world.buttons->F_Reward();
    EXPECT_EQ(world.store().getString(world.lockKey(1)), "Unlocked");
    EXPECT_FALSE(world.buttons->b_lock);
    EXPECT_FALSE(world.lockShown());
    EXPECT_TRUE(world.table->UnlockOrLock[1]);
    world.buttons->ShowRewardedAd();
    EXPECT_TRUE(world.engine.log().contains("Ads not ready rewardedVideo"));
}

// What the loading page's label reads when each frame is drawn (after the sequences ran).
class LabelWatch : public Component {
    TARMAC_COMPONENT(LabelWatch)
    Ref<ui::Text> label;
    // Belongs to the test and must be set before the first LateUpdate; the test does so before it
    // runs another frame.
    std::vector<std::string>* shown = nullptr;
    void LateUpdate() override {
        // Keeps a text only when it differs from the last one kept, so frames without progress add
        // nothing. The label is tested first, as it goes away with the menu scene.
        if (label && !label->text.empty() && (shown->empty() || shown->back() != label->text))
            shown->push_back(label->text);
    }
};

TEST(TrackPageButtons, PlayShowsTheLoadingPageAndTheLabelRisesTo100) {
    TrackPage world;
    world.store().setInt(keys::LastTableLoaded, 2);
    world.build();
    ASSERT_FALSE(world.buttons->b_lock);
    std::vector<std::string> shown;
    auto& watch = world.scene().create("Watch").add<LabelWatch>();
    watch.label = world.buttons->LoadingText;
    watch.shown = &shown;
    world.buttons->LoadASceneWhenPlayIsPressed_MainMenu();
    // The page changes within the call itself, before any frame has run.
    EXPECT_EQ(world.pages->CurrentPage, 10);
    world.buttons->LoadASceneWhenPlayIsPressed_MainMenu();  // pressed twice: one load
    // Once this returns the menu's objects have been replaced, so the checks below use only the
    // new scene and the test's own list.
    world.runUntil([&] { return world.scene().name() != "Menu"; }, 1);
    EXPECT_EQ(world.scene().name(), "Harbour");
    EXPECT_TRUE(world.scene().find("Harbour_Root"));
    // Two different texts at least, or the rise checked below would be proved on nothing.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front(), "Loading 0%");
    EXPECT_EQ(shown.back(), "Loading 100%");
    // "Loading " is 8 characters long and stoi stops at the percent sign, so "Loading 50%" is
    // compared as 50.
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_LT(std::stoi(shown[i - 1].substr(8)), std::stoi(shown[i].substr(8))) << "the number only rises";
}

// The ready mark is 0.9, which reads as 100: 0.45 is half of it and gives 50. Progress past the
// mark stays at 100, and a negative one gives 0.
TEST(TrackPageButtons, LoadingTextFollowsTheProgressUpToTheReadyMark) {
    const std::pair<float, const char*> cases[] = {
        {0, "Loading 0%"}, {0.45f, "Loading 50%"}, {0.9f, "Loading 100%"}, {1, "Loading 100%"}, {-1, "Loading 0%"},
    };
    for (const auto& [progress, text] : cases) EXPECT_EQ(UIButtons::loadingText(progress), text) << progress;
}

}  // namespace
}  // namespace tarmac::test
