// The main menu's start: the page it opens on and the button it selects by how the menu was
// entered, the mode's leaderboard or difficulty objects, the hand-over flag cleared, and the
// championship run reset.
#include "frontend/main_menu_init.hpp"

#include <optional>
#include <ostream>

#include "championship/championship_m.hpp"
#include "menu_pages.hpp"
#include "race/settings_keys.hpp"

namespace tarmac::test {
namespace {

// Builds the menu's start component by hand, with the store as a fresh start or a finished race
// leaves it, and checks what it opens, selects and shows. The store is written before the
// component is created, because the component reads it when it starts. The table runs two frames
// per entry, since the page changes only in the second one, which the probe proves by noting the
// page in each frame. The remaining tests cover a start without any references and the key
// bindings written to the store.
class MainMenuInitTest : public MenuPages {
protected:
    MainMenuInit& start(std::optional<int> weAreOnTrack, std::string_view mode) {
        // An absent value writes no key at all, which makes a fresh store different from one that
        // holds 0.
        if (weAreOnTrack) store().setInt(keys::WeAreOnTrack, *weAreOnTrack);
        if (!mode.empty()) store().setString(keys::WhichGameMode, mode);
        auto& init = scene().create("Init").add<MainMenuInit>();
        init.menuManager = pages;
        init.eventSystem = events;
        init.Case01_FirstSelectedObject = &button(2, "btn_Arcade").object();
        init.Case02_FirstSelectedObject = &button(0, "btn_Solo").object();
        // As the scene's selection service does at start.
        events->SetSelectedGameObject(init.Case02_FirstSelectedObject.get());
        init.leaderboard = &scene().create("Leaderboard");
        init.leaderboardShadow = &scene().create("LeaderboardShadow");
        // The four objects share one name and are told apart only by these references.
        for (auto* d : {&init.difficulty_01, &init.difficulty_02, &init.difficulty_03, &init.difficulty_04})
            *d = &scene().create("Difficulty");
        return init;
    }
};

struct Entry {
    std::optional<int> weAreOnTrack;
    std::string_view mode;
    int page;
    // start() has already selected btn_Solo, so the empty name in the Championship row means that
    // this selection must not survive the opening of page 11.
    std::string selected;
    bool leaderboardShown;
    friend void PrintTo(const Entry& c, std::ostream* os) {
        *os << "WeAreOnTrack " << (c.weAreOnTrack ? std::to_string(*c.weAreOnTrack) : "absent") << ", mode \"" << c.mode
            << "\"";
    }
};

class MenuEntryTest : public MainMenuInitTest, public ::testing::WithParamInterface<Entry> {};

TEST_P(MenuEntryTest, OpensThePageThatFitsHowTheMenuWasEntered) {
    const Entry& c = GetParam();
    MainMenuInit& init = start(c.weAreOnTrack, c.mode);
    frames(2);
    EXPECT_EQ(pages->CurrentPage, c.page);
    EXPECT_TRUE(page(c.page).activeSelf());
    EXPECT_EQ(selectedName(), c.selected);
    // A missing key also reads as 0, so hasKey is needed to show that the flag is written even
    // where the entry stored none.
    EXPECT_TRUE(store().hasKey(keys::WeAreOnTrack));
    EXPECT_EQ(store().getInt(keys::WeAreOnTrack), 0);
    // An empty optional compares unequal to 1, so the fresh store expects the hub's log line just
    // as 0 and 2 do.
    EXPECT_EQ(engine.log().contains("Start On hub Menu"), c.weAreOnTrack != 1);
    EXPECT_EQ(init.leaderboard->activeSelf(), c.leaderboardShown);
    EXPECT_EQ(init.leaderboardShadow->activeSelf(), c.leaderboardShown);
    for (const auto* d : {&init.difficulty_01, &init.difficulty_02, &init.difficulty_03, &init.difficulty_04})
        EXPECT_EQ((*d)->activeSelf(), !c.leaderboardShown);
}

// Page and objects are decided separately. Coming from a race, the mode picks the page: 11 for
// Championship, 0 for the online mode and 2 otherwise. The leaderboard goes by the mode alone, so
// a time trial shows it on page 0 as well as on page 2.
INSTANTIATE_TEST_SUITE_P(
    ByHandOver, MenuEntryTest,
    ::testing::Values(Entry{std::nullopt, "", 0, "btn_Solo", false},   // a fresh store
                      Entry{0, "Championship", 0, "btn_Solo", false},  // just started, whatever the mode
                      Entry{0, "TimeTrial", 0, "btn_Solo", true},      // the mode still picks the objects
                      Entry{1, "Arcade", 2, "btn_Arcade", false}, Entry{1, "TimeTrial", 2, "btn_Arcade", true},
                      Entry{1, "Championship", 11, "", false}, Entry{1, "OnlineMultiPlayer", 0, "btn_Solo", false},
                      Entry{1, "", 2, "btn_Arcade", false},        // no mode stored: neither online nor championship
                      Entry{2, "Arcade", 0, "btn_Solo", false}));  // only 1 means "from a race"

// Records the page on show as the frame's last hooks run.
class PageProbe : public Component {
    TARMAC_COMPONENT(PageProbe)
    Ref<Menu_Manager> pages;
    // Gains one entry per frame, so the index is the frame number.
    std::vector<int> seen;
    void LateUpdate() override { seen.push_back(pages->CurrentPage); }
};

TEST_F(MainMenuInitTest, TheFirstFrameIsDrawnBeforeThePageChanges) {
    start(1, "Arcade");
    auto& probe = scene().create("Probe").add<PageProbe>();
    probe.pages = pages;
    frames(2);
    // A page changed already in the first frame would give {2, 2}.
    EXPECT_EQ(probe.seen, (std::vector<int>{0, 2}));
}

TEST_F(MainMenuInitTest, ResetsTheChampionshipRunAndWorksWithoutItsObjects) {
    // The run is not handed to the start component, which has to find it. The stored mode is a
    // time trial, so the reset must not depend on a championship having been played.
    auto& run = scene().create("championshipManager").add<championshipM>();
    run.currentTrackInTheList = 3;
    run.listScore = {10, 8, 6, 4};
    store().setInt(keys::WeAreOnTrack, 1);
    store().setString(keys::WhichGameMode, "TimeTrial");
    scene().create("Init").add<MainMenuInit>();  // no page manager, selection service or objects
    frames(2);
    EXPECT_EQ(run.currentTrackInTheList, 0);
    EXPECT_TRUE(run.listScore.empty());
    EXPECT_EQ(store().getInt(keys::WeAreOnTrack), 0);
    EXPECT_EQ(pages->CurrentPage, 0);
    // References left unset must be passed over without an error being logged, and the flag is
    // still cleared.
    EXPECT_EQ(errors(), "");
}

TEST_F(MainMenuInitTest, AStoreWithoutBindingsGetsTheDefaultOnesAndStoredOnesAreKept) {
    start(std::nullopt, "");
    frames(1);
    EXPECT_EQ(store().getString(keys::binding(2, keys::device::Desktop, keys::action::Right)), "F");
    EXPECT_EQ(store().getString(keys::binding(1, keys::device::Pad, keys::action::Back)), "Joystick1Button17");

    // One binding is changed, then a new component starts on the same store. If it wrote the
    // defaults again, "K" would turn back into "F".
    store().setString(keys::binding(2, keys::device::Desktop, keys::action::Right), "K");
    scene().find("Init")->destroy();
    frames(1);
    start(std::nullopt, "");
    frames(1);
    EXPECT_EQ(store().getString(keys::binding(2, keys::device::Desktop, keys::action::Right)), "K");
}

}  // namespace
}  // namespace tarmac::test
