#pragma once
// The time-trial leaderboard: after a run the player types a name on a rotating letter wheel
// (or types it on the keyboard) and validates once, which appends the run to the track's
// stored list; in the main menu the list of the shown track is displayed, fastest first.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

namespace ui {
class EventSystem;
class StandaloneInputModule;
class Text;
}  // namespace ui

class LeaderboardSystem : public Component {
    TARMAC_COMPONENT(LeaderboardSystem)

    Ref<ui::EventSystem> eventSystem;                      // from "EventSystem" at start
    Ref<ui::StandaloneInputModule> standaloneInputModule;  // from the same object
    int MaxLetter = 5;                                     // longest name, in characters
    // The letter wheel in wheel order; an empty entry stands for a space.
    std::vector<std::string> arrChara;
    std::vector<Ref<ui::Text>> txt_Center;  // the visible wheel cells, left to right
    Ref<ui::Text> txt_PlayerName;
    int OffsetLetter = 4;  // the cell that holds the current letter
    int cmpt = 0;          // wheel rotation: cell i shows arrChara[(i + cmpt) mod n]
    int StartChara = 0;    // initial rotation; negative means the last entry
    Ref<ui::Text> txt_Leaderboard_Score;
    Ref<SceneObject> obj_PauseButton;
    Ref<SceneObject> obj_PanelLeaderboard;
    Ref<ui::Text> txt_OnLeaderboard_LCD_Name;
    Ref<ui::Text> txt_OnLeaderboard_Name;
    Ref<ui::Text> txt_OnLeaderboard_Position;
    Ref<ui::Text> txt_OnLeaderboard_Score;
    Ref<ui::Text> txt_OnLeaderboard_Loop;
    int MaxScoreDisplay = 50;

    static void describe(FieldList<LeaderboardSystem>& f);
    static void describeMethods(MethodList<LeaderboardSystem>& m);

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Shows the run's time ("CurrentScore").
    void InitPlayerScore();
    // A time in seconds as the leaderboard shows it.
    std::string F_Timer(float value) const;
    void Display_Next_Letter();
    void Display_Last_Letter();
    // Redraws the wheel cells.
    void Display_Letter();
    // Appends the current letter to the name; deletes the name's last character.
    void AddLetter();
    void SupprLetter();
    // Appends the run to the running track's leaderboard, once per run.
    void Validate();
    // Fills the leaderboard page for the track the main menu shows.
    void UpdateLeaderboard();
    // The typed name ("-" when there is no name field).
    std::string PlayerName() const;
    // The stored time of the last run, in milliseconds.
    int PlayerScore() const;

    // The wheel entry in the current-letter cell; empty when the wheel is empty.
    std::string currentLetter() const;

private:
    int wheelSize() const { return static_cast<int>(arrChara.size()); }
    bool checkWheel();
    // Appends one wheel entry to the name, as AddLetter does with the current one.
    void appendLetter(const std::string& letter);
    // The wheel entry a typed character stands for, if any.
    std::optional<std::string> wheelEntryFor(char32_t typed) const;
    bool validated_ = false;
    bool textInputAsked_ = false;

    // Scene-authoring problems are told once per component, not every press.
    struct Reported {
        Reported() = default;
        Reported(const Reported&) {}
        Reported& operator=(const Reported&) { return *this; }
        bool emptyWheel = false;
        bool commaInWheel = false;
    };
    Reported reported_;
};

}  // namespace tarmac
