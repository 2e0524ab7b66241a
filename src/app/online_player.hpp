#pragma once
// One online player driven through the game's own operations, a step before each frame: the
// lobby's login, room creation or joining and ready button, the master's track choice and
// start, the race with the autopilot, and after each race the result page's buttons (the
// master's; the others watch the master's steps). It records the rows and totals the result
// page lists into the report, and prints its progress ("online: NAME: race 1 started on X").
#include <functional>
#include <string>

#include "app/game_setup.hpp"
#include "app/online_options.hpp"
#include "app/online_report.hpp"
#include "platform/core/ref.hpp"

namespace tarmac {
class GameManager_KVR_Tessel;
class LobbyMainPanel_KVR_Custom;
class ResultPageOnlineMulti_KVR;
}  // namespace tarmac

namespace tarmac::app {

class OnlineRowRecorder;
class OnlineSessionWatch;

class OnlinePlayer {
public:
    OnlinePlayer(Game& game, const OnlineOptions& options, OnlineReport& report);

    // One step before a frame; false once the player is done (the report says how).
    bool step();
    void fail(const std::string& problem);
    void timeOut();
    // Fills in where the player ended (scene, ready flag).
    void finish();

private:
    enum class Phase {
        Start,       // load the lobby scene
        Login,       // type the nickname, press login
        Connecting,  // until the selection panel shows
        FindRoom,    // the room list, until the room is listed
        EnterRoom,   // until this player's line is in the room
        Ready,       // press the ready button of this player's line
        InRoom,      // master: until every player is in and ready; then the track and start
        ToTrack,     // until the track scene of the next race is loaded
        Racing,      // the race and its result page
        Leaving,     // master, after the last race: until the others have gone
        Done,
    };
    // The master's steps on the result page, in order.
    enum class PageStep { Score, Totals, TrackChoice, Done };

    bool lobbyStep();
    bool raceStep();
    void masterPageStep(ResultPageOnlineMulti_KVR& page);
    void watcherPageStep(ResultPageOnlineMulti_KVR& page);
    void recordRows();
    bool recordTotals(const ResultPageOnlineMulti_KVR& page);
    // Master: presses `next` until the choice shows the wanted track of race `race` (0-based);
    // true once it does.
    bool chooseTrack(int race, int& current, const std::function<void()>& next);
    int wantedTrack(int race, int current) const;
    void waitFor(std::string what);
    void progress(const std::string& line) const;
    bool isMaster() const { return options_.createRoom.has_value(); }

    Game& game_;
    const OnlineOptions& options_;
    OnlineReport& report_;
    Phase phase_ = Phase::Start;
    PageStep pageStep_ = PageStep::Score;
    std::string waitingFor_;  // what the current step waits for, for the timeout's message
    Ref<LobbyMainPanel_KVR_Custom> lobby_;
    int race_ = 0;            // races entered so far
    int lastTrack_ = -1;      // catalogue index of the last race's track
    bool raceStarted_ = false;
    double raceStartTime_ = 0;
    bool pictureTaken_ = false;
    int trackPresses_ = 0;    // presses of the track chooser's next button in this choice
    int lobbyFrames_ = 0;     // frames back in the lobby after a race
    double leavingSince_ = 0;
    std::string lastScene_;
    Ref<GameManager_KVR_Tessel> lastManager_;
    Ref<OnlineRowRecorder> recorder_;  // in the current race's scene
    Ref<OnlineSessionWatch> watch_;    // for the whole run  // the race manager of the last race entered
};

}  // namespace tarmac::app
