// The main menu's choices: the player count and the game mode stored for the race scenes,
// the car panels each mode shows, where navigation goes down from the mode page's Back
// button, the online button with and without a lobby in the build, and Quit.
#include <map>
#include <memory>
#include <ostream>
#include <tuple>

#include "frontend/main_menu_init.hpp"
#include "frontend/main_menu_manage_chooses.hpp"
#include "frontend/obj_ref_main_menu.hpp"
#include "frontend/track_selection.hpp"
#include "menu_pages.hpp"
#include "platform/core/scene_source.hpp"
#include "race/settings_keys.hpp"
#include "support/named_scenes.hpp"

namespace tarmac::test {
namespace {

// Calls the main menu's choice methods directly and checks what each one leaves in the settings
// store, on the scene objects and in the navigation links. The chooser is created on first use, so
// a test can install its own scene source or build its objects beforehand. The panel tests add the
// car panels and run one table of modes twice, from all hidden and from all shown. The online
// tests swap in a scene list with or without a lobby and count frames, because there the load
// comes later than the press.
class ChoicesTest : public MenuPages {
protected:
    MainMenuManageChooses& chooser() {
        if (!chooser_) chooser_ = &scene().create("Chooser").add<MainMenuManageChooses>();
        return *chooser_;
    }

private:
    // Null until chooser() is first called; the component belongs to the scene, and this is only a
    // pointer to it.
    MainMenuManageChooses* chooser_ = nullptr;
};

TEST_F(ChoicesTest, PlayerCountStoresOnlySoloAndMultiButKeepsEveryText) {
    struct Case {
        const char* text;
        int stored;  // 0: nothing stored
    };
    const Case cases[] = {{"Solo", 1}, {"Multi", 2}, {"solo", 0}, {"", 0}, {"Trio", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without the wipe, the "solo" row would still find the 2 that "Multi" stored just before
        // it.
        store().deleteAll();
        chooser().Choose_Solo_Or_Multi(c.text);
        EXPECT_EQ(chooser().b_ModeSoloMulti, c.text);
        // hasKey is asked as well because getInt gives 0 for a missing key, so a stored 0 would
        // otherwise pass for nothing stored.
        EXPECT_EQ(store().hasKey(keys::HowManyPlayers), c.stored != 0);
        EXPECT_EQ(store().getInt(keys::HowManyPlayers), c.stored);
    }
}

// The panels of players 2 to 4, the extra-cars area and its camera, as each mode leaves them:
// '1' shown, '0' hidden, '-' as they were.
struct PanelCase {
    const char* mode;
    const char* players;
    bool moreThan4Cars;
    bool onlyP1andP2;
    bool withTrackSelection;
    // One character for each object, in the order in which build() creates them, so a new object
    // needs a new character in every row.
    const char* expected;  // J2 J3 J4 J4Plus Camera
    friend void PrintTo(const PanelCase& c, std::ostream* os) {
        *os << c.mode << " " << c.players << (c.moreThan4Cars ? " more-than-4" : "")
            << (c.onlyP1andP2 ? " only-P1-P2" : "") << (c.withTrackSelection ? "" : " no-TrackSelection");
    }
};

class PanelsTest : public ChoicesTest, public ::testing::WithParamInterface<PanelCase> {
protected:
    // The scene objects the mode choice works on, all shown or all hidden at first.
    std::vector<SceneObject*> build(const PanelCase& c, bool startShown) {
        std::vector<SceneObject*> objects;
        // The position in this list is the index into PanelCase::expected, and the references
        // below pick their objects by it.
        for (const char* name : {"J2", "J3", "J4", "J4Plus", "J4Plus_J2_Camera3D"}) {
            objects.push_back(&scene().create(name));
            objects.back()->setActive(startShown);
        }
        // When this is left out, J2, J3 and J4 still exist in the scene but no TrackSelection
        // refers to them. That row therefore expects them untouched while the extra-cars area is
        // still hidden: "---0-".
        if (c.withTrackSelection) {
            auto& panels = scene().create("TrackSelection").add<TrackSelection>();
            panels.J2 = objects[0];
            panels.J3 = objects[1];
            panels.J4 = objects[2];
        }
        auto& areas = scene().create("ObjectsReference").add<objRef_MainMenu>();
        areas.carSelection_J4Plus = objects[3];
        areas.J4Plus_J2_Camera3D = objects[4];
        areas.showMoreThan4Cars = c.moreThan4Cars;
        areas.showOnlyP1andP2 = c.onlyP1andP2;
        return objects;
    }
};

TEST_P(PanelsTest, TheModeShowsTheCarPanelsItNeeds) {
    const PanelCase& c = GetParam();
    // Both starts are needed to tell '-' from '0' and '1': a panel that is wrongly hidden would go
    // unnoticed if it had been hidden from the beginning.
    for (bool startShown : {false, true}) {
        SCOPED_TRACE(startShown ? "all shown at first" : "all hidden at first");
        // The second pass removes the objects of the first, and a frame is run before build() uses
        // the same names again. The chooser is not in the list, so the same component has to cope
        // with the new objects.
        for (const char* name :
             {"J2", "J3", "J4", "J4Plus", "J4Plus_J2_Camera3D", "TrackSelection", "ObjectsReference"})
            if (auto o = scene().find(name)) o->destroy();
        frames(1);
        std::vector<SceneObject*> objects = build(c, startShown);
        // Set directly rather than through Choose_Solo_Or_Multi, so the row depends on this field
        // alone and the store holds no player count.
        chooser().b_ModeSoloMulti = c.players;
        chooser().Choose_GameMode(c.mode);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const char want = c.expected[i];
            // For "-0010" J2 is expected as it started, J3, J4 and the camera hidden, and J4Plus
            // shown, so J2 is wanted hidden in the first pass and shown in the second.
            const bool shown = want == '-' ? startShown : want == '1';
            EXPECT_EQ(objects[i]->activeSelf(), shown) << objects[i]->name();
        }
    }
}

// With more than 4 cars the player count decides: Solo leaves just the extra area and its camera,
// Multi the area without the camera, and onlyP1andP2 hides the area but leaves the camera alone.
// With moreThan4Cars off, Solo and Multi both give "1110-". A time trial hides all but the camera,
// which it does not touch, and an unknown player count or the online mode changes nothing.
INSTANTIATE_TEST_SUITE_P(
    ByModeAndPlayers, PanelsTest,
    ::testing::Values(PanelCase{"Arcade", "Solo", true, false, true, "00011"},
                      PanelCase{"Arcade", "Multi", true, false, true, "-0010"},  // player 2's panel is left as it is
                      PanelCase{"Arcade", "Solo", true, true, true, "0000-"},
                      PanelCase{"Arcade", "Multi", true, true, true, "-000-"},
                      PanelCase{"Championship", "Solo", true, false, true, "00011"},
                      PanelCase{"Arcade", "Trio", true, false, true, "-----"},
                      PanelCase{"Arcade", "Solo", false, false, true, "1110-"},
                      PanelCase{"Championship", "Multi", false, true, true, "1110-"},
                      PanelCase{"Arcade", "Trio", false, false, true, "-----"},
                      PanelCase{"Arcade", "Solo", true, false, false, "---0-"},  // no "TrackSelection" object
                      PanelCase{"TimeTrial", "Multi", true, false, true, "0000-"},
                      PanelCase{"TimeTrial", "Solo", false, false, true, "0000-"},
                      PanelCase{"OnlineMultiPlayer", "Solo", true, false, true, "-----"}));

TEST_F(ChoicesTest, OnlyTheThreeLocalModesAreStored) {
    const std::pair<const char*, bool> cases[] = {
        {"Arcade", true}, {"TimeTrial", true}, {"Championship", true}, {"OnlineMultiPlayer", false}, {"arcade", false}};
    for (const auto& [mode, stored] : cases) {
        SCOPED_TRACE(mode);
        // Each row starts from an empty store; otherwise "OnlineMultiPlayer" would still find the
        // "Championship" of the row before.
        store().deleteAll();
        chooser().Choose_GameMode(mode);
        EXPECT_EQ(chooser().b_GameMode, mode);
        EXPECT_EQ(store().getString(keys::WhichGameMode), stored ? mode : "");
    }
}

TEST_F(ChoicesTest, TheTrackPageShowsTheLeaderboardOrTheDifficultyOfTheChosenMode) {
    // The chooser is given no reference to this component, so it has to find it by itself. No
    // frame is run here either, so the objects must switch within the call.
    auto& start = pages->object().add<MainMenuInit>();
    start.leaderboard = &scene().create("Leaderboard");
    start.difficulty_01 = &scene().create("Difficulty");
    // The order matters: the online row expects what the time trial before it left, and that time
    // trial follows Arcade to show that the switch also works backwards.
    const std::tuple<const char*, bool, bool> cases[] = {
        {"TimeTrial", true, false},
        {"Arcade", false, true},
        {"TimeTrial", true, false},
        {"OnlineMultiPlayer", true, false},  // not a mode of this menu: left as it was
        {"Championship", false, true}};
    for (const auto& [mode, leaderboard, difficulty] : cases) {
        SCOPED_TRACE(mode);
        chooser().Choose_GameMode(mode);
        EXPECT_EQ(start.leaderboard->activeSelf(), leaderboard);
        EXPECT_EQ(start.difficulty_01->activeSelf(), difficulty);
    }
}

TEST_F(ChoicesTest, ModeButtonsChangeOnlyTheDownNeighbourOfTheBackButton) {
    ui::Button& back = button(3, "btn_BackSelectMode");
    ui::Button& left = button(3, "btn_Left");
    ui::Button& up = button(3, "btn_Up");
    ui::Button& championship = button(3, "btn_ValidateChampionship");
    ui::Button& arcadeTrial = button(3, "btn_ValidateArcadeTrial");
    back.navigation.mode = ui::NavigationMode::Explicit;
    // Left and up are set and right stays empty, so a press that rebuilt the whole navigation
    // instead of changing one link would be caught.
    back.navigation.selectOnLeft = &left;
    back.navigation.selectOnUp = &up;
    chooser().btn_BackSelectMode = &back;
    chooser().btn_ValidateChampionship = &championship;
    chooser().btn_ValidateArcadeTrial = &arcadeTrial;

    using Press = void (MainMenuManageChooses::*)();
    // The targets alternate, so every press has to change the link that the one before it set. The
    // last row leaves arcadeTrial, which the check after the loop relies on.
    const std::pair<Press, ui::Button*> cases[] = {
        {&MainMenuManageChooses::KVR_PressButtonChampionship, &championship},
        {&MainMenuManageChooses::KVR_PressButtonArcadeTrial, &arcadeTrial},
        {&MainMenuManageChooses::KVR_PressButtonBackFromChampionship, &championship},
        {&MainMenuManageChooses::KVR_PressButtonBackFromArcadeTrial, &arcadeTrial},
    };
    for (const auto& [press, down] : cases) {
        (chooser().*press)();
        EXPECT_EQ(back.navigation.selectOnDown.get(), down);
        EXPECT_EQ(back.navigation.selectOnLeft.get(), &left);
        EXPECT_EQ(back.navigation.selectOnUp.get(), &up);
        EXPECT_FALSE(back.navigation.selectOnRight);
        EXPECT_EQ(back.navigation.mode, ui::NavigationMode::Explicit);
    }
    // An unset target leaves the navigation as it is.
    chooser().btn_ValidateChampionship = nullptr;
    chooser().KVR_PressButtonChampionship();
    EXPECT_EQ(back.navigation.selectOnDown.get(), &arcadeTrial);
}

TEST_F(ChoicesTest, OnlineShowsTheLoadingPageAndLoadsTheLobbyTwoFramesLater) {
    auto source = std::make_unique<NamedScenes>(std::vector<std::string>{"Start", "Menu", "KVR_Lobby"});
    NamedScenes& build = *source;
    engine.setSceneSource(std::move(source));
    // The note is created shown, so finding it hidden after one frame proves that the chooser hid
    // it. The scene source is installed before that frame because the lobby is looked for in it.
    auto& note = scene().create("Txt_NotAvailable");
    chooser().obj_OnlineNotAvailable = &note;
    frames(1);
    EXPECT_FALSE(note.activeSelf()) << "the build has a lobby";

    // The page changes within the call and the load follows two frames later. The presses made
    // meanwhile must neither restart that wait, or the lobby would be missing after the second
    // frame, nor queue another load, which the build count would show.
    chooser().KVR_PressButtonOnlineMultiplayer();
    EXPECT_EQ(pages->CurrentPage, 10);
    chooser().KVR_PressButtonOnlineMultiplayer();  // a second press while the first one waits
    frames(1);
    EXPECT_TRUE(scene().find("Canvas_MainMenu")) << "still the menu after one frame";
    chooser().KVR_PressButtonOnlineMultiplayer();
    frames(1);
    EXPECT_TRUE(scene().find("KVR_Lobby_Root"));
    // Extra frames give a second load the time to show up in the count.
    frames(3);
    EXPECT_EQ(build.builds["KVR_Lobby"], 1);
}

TEST_F(ChoicesTest, WithoutALobbyTheOnlineButtonSaysSoAndLoadsNothing) {
    auto source = std::make_unique<NamedScenes>(std::vector<std::string>{"Start", "Menu"});
    NamedScenes& build = *source;
    engine.setSceneSource(std::move(source));
    auto& note = scene().create("Txt_NotAvailable");
    // Hidden first, the opposite of the test with a lobby, so that showing it is a real change.
    note.setActive(false);
    chooser().obj_OnlineNotAvailable = &note;
    frames(1);
    EXPECT_TRUE(note.activeSelf());
    chooser().KVR_PressButtonOnlineMultiplayer();
    // Twice the two frames that a lobby load takes, so a load that had been started would have
    // happened by now.
    frames(4);
    EXPECT_EQ(pages->CurrentPage, 0) << "no loading page that would never end";
    EXPECT_TRUE(scene().find("Canvas_MainMenu"));
    EXPECT_TRUE(build.builds.empty());
    EXPECT_TRUE(engine.log().contains("Online play is not available"));
}

TEST_F(ChoicesTest, QuitEndsTheGame) {
    // Quitting only raises a request on the engine, so the test can read it afterwards.
    EXPECT_FALSE(engine.quitRequested());
    chooser().QuitTheGame();
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace tarmac::test
