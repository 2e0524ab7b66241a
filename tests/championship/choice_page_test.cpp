// The championship choice page: which three championships it shows where the last one
// played lies, its arrows, padlocks and track counts, a smaller catalogue, choosing a locked
// or broken championship; and the transition screen's key lock and single load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "championship/menu_transition.hpp"
#include "championship/v2_championship.hpp"
#include "championship_fixture.hpp"
#include "platform/input/key_code.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/text.hpp"

namespace tarmac::test {
namespace {

// Builds the choice page by hand inside a championship world. It is kept apart from the fixture
// below so that a test going through several cases can make a fresh world for each one. Call
// page() first, then run a frame, then read titles(), padlocks() or selected().
class ChoiceWorld : public ChampionshipWorld {
public:
    // A catalogue of `count` championships, championship k of k + 1 tracks (capped at 4),
    // the first `open` of them open; the page not yet shown.
    v2_Championship& page(int count, int open, int lastPlayed) {
        std::vector<_Championship> list;
        // Championship k is open while k < open, so page(4, 1, 0) opens "Cup 0" alone and locks
        // the three after it.
        for (int k = 0; k < count; ++k) list.push_back(championshipOf(k, std::min(k + 1, 4), k < open));
        // The manager has to hold the list and the last championship played before the page's
        // first frame, because the page picks its window and slot from them then.
        manager(list).currentSelectedChampionship = lastPlayed;
        events = &makeEventSystem();
        auto& p = scene().create("Page11").add<v2_Championship>();
        // The arrays are indexed by slot on the screen, not by championship: with the window
        // starting at 2, slot 0 shows "Cup 2".
        for (int s = 0; s < 3; ++s) {
            const std::string n = std::to_string(s);
            p.slot_01[s] = &scene().create("Slot" + n);
            p._Text[s] = &scene().create("Title" + n).add<ui::Text>();
            p.listTextTrackNumberInTheChamp[s] = &scene().create("Tracks" + n).add<ui::Text>();
            p.listPadlock[s] = &scene().create("Padlock" + n);
            p.objSelector[s] = &scene().create("Selector" + n);
            // The frames start switched off, so one that is lit later was lit by the page.
            p.objSelector[s]->setActive(false);
        }
        p.lastChampionship = &scene().create("Left");
        p.nextChampionship = &scene().create("Right");
        // These two take over the selection when an arrow is hidden; otherwise the selection would
        // stay on an object that can no longer be seen.
        p.newSelectedObject_01 = &scene().create("InPlaceOfLeft");
        p.newSelectedObject_02 = &scene().create("InPlaceOfRight");
        p.Grp_YesNo_Start = &scene().create("YesNo");
        // The question starts closed, so finding it open proves that a choice was accepted.
        p.Grp_YesNo_Start->setActive(false);
        p.btn_Validate = &scene().create("Validate");
        return p;
    }
    std::vector<std::string> titles(const v2_Championship& p) const {
        std::vector<std::string> t;
        for (const auto& text : p._Text) t.push_back(text->text);
        return t;
    }
    // True means the padlock is shown, that is, the championship in that slot is locked.
    std::vector<bool> padlocks(const v2_Championship& p) const {
        std::vector<bool> shown;
        for (const auto& lock : p.listPadlock) shown.push_back(lock->activeSelf());
        return shown;
    }
    // Valid only after page(), which sets events; before that the pointer is null.
    const SceneObject* selected() const { return events->currentSelectedGameObject(); }

    ui::EventSystem* events = nullptr;
};

class ChoicePage : public ::testing::Test, public ChoiceWorld {};

TEST_F(ChoicePage, OpensOnTheWindowOfTheLastChampionshipPlayed) {
    struct Case {
        int lastPlayed;
        std::vector<std::string> titles;
        int slot;  // selected and framed
        bool left, right;
    };
    // The window starts at the last championship played minus 2, but not below 0, and the slot is
    // what remains. For 4 the start is 2 and the slot 2; for 1 the start is 0 and the slot 1. The
    // left arrow shows when the start is above 0, the right one when start + 3 is below 6, so 5,
    // which starts at 3, has no right arrow.
    const std::vector<Case> cases{
        {4, {"Cup 2", "Cup 3", "Cup 4"}, 2, true, true},
        {1, {"Cup 0", "Cup 1", "Cup 2"}, 1, false, true},
        {0, {"Cup 0", "Cup 1", "Cup 2"}, 0, false, true},
        {5, {"Cup 3", "Cup 4", "Cup 5"}, 2, true, false},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the selection, frames and manager of the case before out
        // of this one.
        ChoiceWorld world;
        auto& p = world.page(6, 6, c.lastPlayed);
        world.frames(1);
        EXPECT_EQ(world.titles(p), c.titles) << c.lastPlayed;
        EXPECT_EQ(world.selected(), p.slot_01[c.slot].get()) << c.lastPlayed;
        for (int s = 0; s < 3; ++s) EXPECT_EQ(p.objSelector[s]->activeSelf(), s == c.slot) << c.lastPlayed << " " << s;
        EXPECT_EQ(p.lastChampionship->activeSelf(), c.left) << c.lastPlayed;
        EXPECT_EQ(p.nextChampionship->activeSelf(), c.right) << c.lastPlayed;
    }
}

// With six championships and three slots the last window starts at 6 - 3 = 3. The page opens at 2,
// so one step right reaches the end and three steps left from 3 reach 0.
TEST_F(ChoicePage, ArrowsMoveTheWindowByOneWithinTheCatalogue) {
    auto& p = page(6, 6, 4);
    frames(1);
    p.NextChamp();
    EXPECT_EQ(titles(p), (std::vector<std::string>{"Cup 3", "Cup 4", "Cup 5"}));
    EXPECT_FALSE(p.nextChampionship->activeSelf());
    EXPECT_EQ(selected(), p.newSelectedObject_02.get());
    p.NextChamp();  // at the end: no further
    EXPECT_EQ(p.currentstartValue, 3);
    for (int i = 0; i < 3; ++i) p.LastChamp();
    EXPECT_EQ(titles(p), (std::vector<std::string>{"Cup 0", "Cup 1", "Cup 2"}));
    EXPECT_FALSE(p.lastChampionship->activeSelf());
    EXPECT_TRUE(p.nextChampionship->activeSelf());
}

TEST_F(ChoicePage, LastChampAtTheFirstWindowStaysButRefreshesTheSlots) {
    auto& p = page(4, 1, 0);
    frames(1);
    // The text and the open state are changed behind the page's back. The window cannot move left
    // of 0, so only a refresh of the slots can put the title back and take the padlock off slot 2;
    // slot 1 stays locked.
    p._Text[1]->text = "stale";
    championshipM::instance->listChampionshipState[2] = true;
    p.LastChamp();
    EXPECT_EQ(p.currentstartValue, 0);
    EXPECT_EQ(titles(p), (std::vector<std::string>{"Cup 0", "Cup 1", "Cup 2"}));
    EXPECT_EQ(padlocks(p), (std::vector<bool>{false, true, false}));
}

// The catalogue holds championships of 1, 2 and 3 tracks, which covers the singular "Track" as
// well as the plural.
TEST_F(ChoicePage, SlotsShowTheTrackCountAndAPadlockWhileLocked) {
    auto& p = page(3, 1, 0);
    frames(1);
    EXPECT_EQ(p.listTextTrackNumberInTheChamp[0]->text, "1 Track");
    EXPECT_EQ(p.listTextTrackNumberInTheChamp[1]->text, "2 Tracks");
    EXPECT_EQ(padlocks(p), (std::vector<bool>{false, true, true}));
    EXPECT_FALSE(p.nextChampionship->activeSelf());  // nothing to the right of three
}

TEST_F(ChoicePage, ASmallerCatalogueHidesTheEmptySlots) {
    for (int count : {1, 2}) {
        ChoiceWorld world;
        auto& p = world.page(count, 1, 0);
        world.frames(1);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(p.slot_01[s]->activeSelf(), s < count) << count << " " << s;
            // A filled slot needs only to be active here. An empty one must also lose its title
            // and padlock, which would otherwise hang over nothing.
            if (s < count) continue;
            EXPECT_EQ(p._Text[s]->text, "") << count << " " << s;
            EXPECT_FALSE(p.listPadlock[s]->activeSelf()) << count << " " << s;
        }
        EXPECT_FALSE(p.nextChampionship->activeSelf()) << count;
        // With one or two championships the last start, count - 3, is -2 or -1. The step must
        // leave the window at 0 and not take that negative value.
        p.NextChamp();
        EXPECT_EQ(p.currentstartValue, 0) << count;
    }
}

TEST_F(ChoicePage, ChoosingAsksToConfirmAnOpenChampionshipOnly) {
    auto& p = page(3, 1, 0);
    frames(1);
    // The locked championship is tried first: after an accepted choice the question would already
    // be open, and the refusal could no longer be seen.
    p.SelectANewChampionship(1);
    EXPECT_TRUE(logged("Championship can't be played"));
    EXPECT_FALSE(p.Grp_YesNo_Start->activeSelf());
    EXPECT_EQ(championshipM::instance->currentSelectedChampionship, 0);
    p.SelectANewChampionship(0);
    EXPECT_TRUE(logged("Championship can be played"));
    EXPECT_TRUE(p.Grp_YesNo_Start->activeSelf());
    EXPECT_EQ(selected(), p.btn_Validate.get());
    EXPECT_EQ(p.lastSelectedChampionship, 0);
}

// Both championships are open, so the refusal of the second comes from its scenes and not from a
// lock.
TEST(ChoicePageScenes, AChampionshipNamingAMissingSceneIsReportedOnceAndCannotStart) {
    ChampionshipWorld world;
    // A scene list of one track: "C0_T0".
    struct OneScene : SceneSource {
        int sceneCount() const override { return 1; }
        std::string sceneName(int i) const override { return i == 0 ? "C0_T0" : ""; }
        // -1 says that the scene does not exist, which is the answer for both tracks of "Cup 1".
        int sceneIndex(std::string_view name) const override { return name == "C0_T0" ? 0 : -1; }
        bool buildScene(std::string_view, std::vector<std::unique_ptr<SceneObject>>&) override { return true; }
    };
    world.engine.setSceneSource(std::make_unique<OneScene>());
    auto& m = world.manager({championshipOf(0, 1, true), championshipOf(1, 2, true)});
    world.frames(1);
    EXPECT_TRUE(m.canBeStarted(0));
    // Asking three times and counting one message shows that the answer stays no while the report
    // is not repeated.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(m.canBeStarted(1));
    EXPECT_EQ(world.engine.log().count("KVR Creator : championship \"Cup 1\" names the scene \"C1_T0\""), 1u)
        << world.errors();
    // Selecting by hand goes round the page's own check, so starting the championship has to
    // refuse it too, and without a second message in the log.
    m.currentSelectedChampionship = 1;
    m.KVR_Init_Championship();
    world.frames(3);
    EXPECT_EQ(world.engine.log().count("KVR Creator"), 1u);
}

class Transition : public ::testing::Test, public ChampionshipWorld {};

TEST_F(Transition, AKeyHeldDuringTheFirstHalfSecondDoesNothingThenStartsOneLoad) {
    auto& m = manager({championshipOf(0, 2, true)});
    frames(1);
    auto& screen = scene().create("Transition").add<MenuTransition>();
    screen.b_isMainMenu = false;
    screen.whichButtonIsPressed = 1;  // restart: clears the points, which shows when it ran
    // The score list is the marker: restarting empties it, so {5} still being there means that
    // nothing has run.
    m.listScore = {5};
    scripted().press(KeyCode::Space);
    // 0.4 s lies inside the half second in which keys are ignored; the 0.2 s further down brings
    // the total to 0.6 s, just past it.
    seconds(0.4);
    EXPECT_EQ(m.listScore, (std::vector<int>{5}));
    EXPECT_FALSE(screen.b_isLoadingTrack);
    seconds(0.2);
    EXPECT_TRUE(screen.b_isLoadingTrack);
    EXPECT_TRUE(m.listScore.empty());
    // The marker is set again while the key is still down. A second load during the next second
    // would empty it.
    m.listScore = {7};
    seconds(1);
    EXPECT_EQ(m.listScore, (std::vector<int>{7}));
}

TEST_F(Transition, WithoutAKeyNothingLoads) {
    auto& m = manager({championshipOf(0, 2, true)});
    frames(1);
    auto& screen = scene().create("Transition").add<MenuTransition>();
    screen.b_isMainMenu = false;
    screen.whichButtonIsPressed = 1;
    m.listScore = {5};
    // Two seconds is well past the half second, so the missing key is what keeps the load from
    // starting.
    seconds(2);
    EXPECT_TRUE(screen.b_WaitBeforeAllowsKey);
    EXPECT_FALSE(screen.b_isLoadingTrack);
    EXPECT_EQ(m.listScore, (std::vector<int>{5}));
}

}  // namespace
}  // namespace tarmac::test
