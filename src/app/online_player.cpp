/*
 * Plays one person's part in an online session by polling: each step() looks at what the lobby or
 * the result page shows now, presses what the current phase calls for, and returns true while
 * there is more to do. Nothing here blocks, so a condition that is not met yet is simply looked at
 * again on the next step. lobbyStep takes the player from login to a ready line in a room;
 * raceStep then goes round between ToTrack and Racing once per race. The master works the result
 * page's buttons, while the others watch the page and follow. Rows, totals and the way the session
 * ended are gathered in the report, and finish() adds the last scene and the ready flag.
 */
#include "app/online_player.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/online_autopilot.hpp"
#include "app/online_row_recorder.hpp"
#include "app/online_session_watch.hpp"
#include "app/race_run.hpp"
#include "online/car_list_qxn_kvr.hpp"
#include "online/game_manager_kvr_tessel.hpp"
#include "online/inventory_online_tracks.hpp"
#include "online/lobby_main_panel_kvr_custom.hpp"
#include "online/online_result_kvr.hpp"
#include "online/player_list_entry_kvr_custom.hpp"
#include "online/result_page_online_multi_kvr.hpp"
#include "online/room_list_entry_kvr_custom.hpp"
#include "platform/core/core.hpp"
#include "platform/net/net_session.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/text.hpp"
#include "race/game_manager.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::app {
namespace {

// Serves twice: as the scene to load at the start, and in raceStep as the sign that a session has
// fallen back to the lobby.
constexpr const char* kLobbyScene = "KVR_Lobby";
// The master, after its last race, waits this long for the others to read the totals and go.
constexpr double kLeavingBound = 20;
// Frames back in the lobby before the session's end is read (the race manager's own steps).
constexpr int kLobbySettleFrames = 3;

// A steady clock with no meaningful zero: only the difference between two readings counts, and
// setting the system's clock does not disturb it.
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Both forms take a missing object or button as not shown, and an object under an inactive parent
// counts as hidden too, so callers can poll before a page exists.
bool shown(const Ref<SceneObject>& object) { return object && object->activeInHierarchy(); }
bool shown(const ui::Button* button) { return button && button->object().activeInHierarchy(); }

// A click on the button on `object`, as the player's would be; false when it cannot be clicked.
bool press(const Ref<SceneObject>& object) {
    auto* button = object ? object->get<ui::Button>() : nullptr;
    if (!button) return false;
    button->press();
    return true;
}
bool press(ui::Button* button) {
    // A hidden button is refused, so a caller that polls can use the result both as "is it there
    // yet" and as "it was pressed".
    if (!button || !button->object().activeInHierarchy()) return false;
    button->press();
    return true;
}

// An empty reference reads as empty text, so a totals row without a name or points text is still
// listed.
std::string textOf(const Ref<ui::Text>& text) { return text ? text->text : std::string(); }

// Null while there is no roster or it has no catalogue; wantedTrack and chooseTrack both handle
// that case.
const inventoryOnlineTracks* catalogue() {
    const carListQXN_KVR* roster = carListQXN_KVR::instance.get();
    return roster ? roster->inventoryOnlineTracks.get() : nullptr;
}

// Looked up anew on each step rather than kept, because every race scene has its own page.
ResultPageOnlineMulti_KVR* resultPage(Engine& engine) {
    auto object = engine.scene().find("ResultMultiObjRef");
    return object ? object->get<ResultPageOnlineMulti_KVR>() : nullptr;
}

}  // namespace

OnlinePlayer::OnlinePlayer(Game& game, const OnlineOptions& options, OnlineReport& report)
    : game_(game), options_(options), report_(report) {}

bool OnlinePlayer::step() {
    // Once the session is over, further calls change nothing and keep answering false.
    if (phase_ == Phase::Done) return false;
    if (const std::string& scene = game_.engine->scene().name(); scene != lastScene_) {
        lastScene_ = scene;
        progress("in scene " + scene);
    }
    // Compares the order of the enum: the lobby phases must be declared before ToTrack, and
    // Racing, Leaving and Done after it.
    if (phase_ < Phase::ToTrack) return lobbyStep();
    return raceStep();
}

// ---- The lobby --------------------------------------------------------------------------

bool OnlinePlayer::lobbyStep() {
    Engine& engine = *game_.engine;
    net::NetSession* session = engine.service<net::NetSession>();
    net::NetClient& client = session->client();
    switch (phase_) {
        case Phase::Start:
            // Loaded at once, not at the end of a frame, because the watch created next has to be
            // put into the lobby scene.
            if (!engine.loadSceneNow(kLobbyScene)) {
                fail(std::string("the build holds no lobby scene \"") + kLobbyScene + "\"");
                return false;
            }
            // Kept through the scene loads: it hears why a session ends as the race scene goes.
            watch_ = &engine.scene().create("OnlineSessionWatch").add<OnlineSessionWatch>();
            watch_->object().dontDestroyOnLoad();
            phase_ = Phase::Login;
            waitFor("the lobby panel");
            return true;
        case Phase::Login: {
            auto panel = engine.scene().find("MainPanel");
            lobby_ = panel ? panel->get<LobbyMainPanel_KVR_Custom>() : nullptr;
            if (!lobby_) {
                fail("the lobby scene has no lobby panel on \"MainPanel\"");
                return false;
            }
            // Typing the nickname before the panel has started could be undone by its set-up, so
            // the login waits until a frame has run.
            if (engine.time().frameCount == 0) return true;  // the panel starts with the first frame
            if (!lobby_->PlayerNameInput) {
                fail("the lobby panel has no nickname field");
                return false;
            }
            lobby_->PlayerNameInput->setText(options_.nickname);
            // The nickname is in its field before the press, since the login reads it there.
            // Without a button to press, the panel's handler is called directly.
            if (!press(lobby_->btnLogin)) lobby_->OnLoginButtonClicked();
            phase_ = Phase::Connecting;
            waitFor("the room server at " + options_.server + " to answer the login");
            return true;
        }
        case Phase::Connecting:
            // Here and in the later lobby phases a missing panel breaks out of the switch to the
            // failure at its end.
            if (!lobby_) break;
            // Both signs are needed: the panel on screen and a client that is connected. A client
            // that is disconnected ends the session as failed, and other states wait for the next
            // step.
            if (shown(lobby_->SelectionPanel) && client.state() == net::ConnectionState::Connected) {
                progress("logged in at " + options_.server);
                if (isMaster()) {
                    // The name has to be on the panel before the create button is pressed, as the
                    // press passes none.
                    lobby_->requestedRoomName = *options_.createRoom;
                    if (!press(lobby_->btnCreateRoom)) lobby_->OnCreateRoomButtonClicked();
                    phase_ = Phase::EnterRoom;
                    waitFor("room " + *options_.createRoom + " to be created");
                } else {
                    lobby_->OnRoomListButtonClicked();
                    phase_ = Phase::FindRoom;
                    waitFor("room " + *options_.joinRoom + " in the lobby's room list");
                }
            } else if (client.state() == net::ConnectionState::Disconnected) {
                fail("could not reach the room server at " + options_.server);
                return false;
            }
            return true;
        case Phase::FindRoom: {
            if (!lobby_) break;
            auto line = lobby_->roomListEntries.find(*options_.joinRoom);
            // The room may not be listed yet, for instance when the joiner was started before the
            // creator. That is no error: the phase stays and the list is read again on the next
            // step.
            if (line == lobby_->roomListEntries.end() || !line->second) return true;
            auto* entry = line->second->get<RoomListEntry_KVR_Custom>();
            // The phase moves on only after a press that took place; a line still without its
            // button, or with a hidden one, is tried again.
            if (!entry || !press(entry->JoinRoomButton.get())) return true;
            phase_ = Phase::EnterRoom;
            waitFor("room " + *options_.joinRoom + " to be joined");
            return true;
        }
        case Phase::EnterRoom:
            if (!lobby_) break;
            if (client.inRoom() && shown(lobby_->InsideRoomPanel)) {
                progress("in room " + client.roomName());
                phase_ = Phase::Ready;
                waitFor("this player's line in the room");
            }
            return true;
        case Phase::Ready:
            if (!lobby_) break;
            // Other players' lines are passed over: only the local one has this player's ready
            // button. A line that has not appeared yet leaves the phase as it is.
            for (const auto& line : lobby_->entriesList)
                if (line && line->isLocal() && press(line->PlayerReadyButton.get())) {
                    progress("ready");
                    phase_ = isMaster() ? Phase::InRoom : Phase::ToTrack;
                    waitFor(isMaster() ? std::to_string(options_.players) + " players in the room, all ready"
                                       : "the master to start the race");
                    return true;
                }
            return true;
        case Phase::InRoom:
            if (!lobby_) break;
            // The head count is checked apart from the button: with --players 3, two ready players
            // must not set off a race that the third would miss.
            if (static_cast<int>(client.players().size()) < options_.players || !shown(lobby_->StartGameButton)) return true;
            // False means either that one press was made or that the choice failed. After a
            // failure the phase is already Done, so the true returned here lasts only until the
            // next step().
            if (!chooseTrack(0, lobby_->currentSelectedTrack, [&] {
                    if (!press(lobby_->btnNextTrack)) lobby_->nextTrackImage();
                }))
                return true;
            press(lobby_->StartGameButton);
            progress("starting the race with " + std::to_string(client.players().size()) + " players");
            phase_ = Phase::ToTrack;
            waitFor("the track of race 1");
            return true;
        default: break;
    }
    // Reached only by a break above, so the session ends here with a reason instead of waiting for
    // the timeout.
    fail("the lobby panel is gone");
    return false;
}

// Gives the catalogue index to race on, counting races from 0. A scene named by --tracks that is
// not in the catalogue gives -1, which chooseTrack reports; without a catalogue the current choice
// stands.
int OnlinePlayer::wantedTrack(int race, int current) const {
    const inventoryOnlineTracks* tracks = catalogue();
    if (!tracks) return current;
    // A short --tracks list is allowed: with two names and three races, the third race falls
    // through to the rule for the next track.
    if (race < static_cast<int>(options_.tracks.size())) {
        const auto& names = tracks->MultiPlayerTrackNameList;
        const auto it = std::find(names.begin(), names.end(), options_.tracks[static_cast<std::size_t>(race)]);
        return it == names.end() ? -1 : static_cast<int>(it - names.begin());
    }
    // The first race on the lobby's choice, then each race on the track after the last.
    if (race == 0 || lastTrack_ < 0 || tracks->trackCount() == 0) return current;
    // Wraps round at the end of the catalogue: with 5 tracks, 2 is followed by 3 and 4 by 0.
    return (lastTrack_ + 1) % tracks->trackCount();
}

// Moves the chooser by at most one press per call and returns true only when current is the wanted
// track. It must therefore be called again on later steps until it does.
bool OnlinePlayer::chooseTrack(int race, int& current, const std::function<void()>& next) {
    const int wanted = wantedTrack(race, current);
    const inventoryOnlineTracks* tracks = catalogue();
    const int count = tracks ? tracks->trackCount() : 0;
    if (wanted < 0) {
        fail("the online catalogue has no track \"" + options_.tracks[static_cast<std::size_t>(race)] + "\"");
        return false;
    }
    // The count starts again from zero here, ready for the choice of the next race.
    if (current == wanted) {
        trackPresses_ = 0;
        return true;
    }
    // Bounds the presses so a chooser that skips the wanted track cannot be pressed for ever. With
    // 5 tracks, six presses are allowed and the seventh call fails; a full turn needs fewer.
    if (trackPresses_++ > count) {
        fail("the track chooser does not reach track " + std::to_string(wanted));
        return false;
    }
    next();
    return false;
}

// ---- The races ---------------------------------------------------------------------------

bool OnlinePlayer::raceStep() {
    Engine& engine = *game_.engine;
    const std::string& scene = engine.scene().name();
    // A race left for the lobby scene (the master left, the connection broke): the session
    // ended early. The race manager clears the ready flag as it loads the lobby.
    if (race_ > 0 && scene == kLobbyScene) {
        // race_ above 0 keeps the lobby that the first race starts from out of this branch. With a
        // bound of 3, the first two steps in the lobby wait and the third ends the session.
        if (++lobbyFrames_ < kLobbySettleFrames) return true;
        const std::string why = watch_ ? watch_->why() : std::string();
        progress("back in the lobby: the online session ended" + (why.empty() ? std::string() : " (" + why + ")"));
        report_.end = SessionEnd::BackInLobby;
        phase_ = Phase::Done;
        return false;
    }
    GameManager_KVR_Tessel* manager = GameManager_KVR_Tessel::Instance.get();
    switch (phase_) {
        case Phase::ToTrack: {
            // The next race's scene has a new race manager (the last one went with its scene).
            if (!manager || scene == kLobbyScene || manager == lastManager_.get()) return true;
            // Remembered because ToTrack begins while the old race scene is still up: without it
            // the finished race's manager would be counted as a new race.
            lastManager_ = manager;
            // race_ counts races begun, from 1. The same number is also the index from 0 of the
            // race after it, which is how masterPageStep passes it to chooseTrack.
            ++race_;
            // The entry starts without rows; recordRows fills the last entry, so it must exist
            // before Racing begins.
            report_.races.push_back({scene, {}});
            RaceOptions laps;
            laps.laps = options_.laps;
            applyLaps(engine, laps);
            // Both helpers belong to the race scene, so each race gets new ones. Unlike the watch,
            // they are not kept through a load.
            engine.scene().create("OnlineAutopilot").add<OnlineAutopilot>();
            recorder_ = &engine.scene().create("OnlineRowRecorder").add<OnlineRowRecorder>();
            if (watch_) watch_->reset();
            raceStarted_ = false;
            pageStep_ = PageStep::Score;
            // Taken from the scene that really loaded, not from what was asked for, so the next
            // track is counted from the one just raced.
            if (const inventoryOnlineTracks* tracks = catalogue()) {
                const auto& names = tracks->MultiPlayerTrackNameList;
                const auto it = std::find(names.begin(), names.end(), scene);
                if (it != names.end()) lastTrack_ = static_cast<int>(it - names.begin());
            }
            progress("race " + std::to_string(race_) + " loading on " + scene);
            phase_ = Phase::Racing;
            waitFor("race " + std::to_string(race_) + " on " + scene + " to start");
            return true;
        }
        case Phase::Racing: {
            const Game_Manager* session = Game_Manager::instance.get();
            const carListQXN_KVR* roster = carListQXN_KVR::instance.get();
            const CarController* car = manager && roster ? manager->carOf(roster->playerNameThisComputer) : nullptr;
            // The start is the first step on which the set-up is done, this player's car exists
            // and its countdown flag is off. The flag raceStarted_ makes this happen once per
            // race.
            if (!raceStarted_ && session && session->b_initDone && car && !car->b_CountdownActivate) {
                raceStarted_ = true;
                raceStartTime_ = wallSeconds();
                progress("race " + std::to_string(race_) + " started on " + scene);
                waitFor("the finishes of race " + std::to_string(race_));
            }
            // pictureTaken_ is not cleared between races, so there is one picture per session. It
            // is set before the save, so a failed write is reported once and not tried again every
            // frame.
            if (raceStarted_ && options_.screenshot && !pictureTaken_ && game_.renderer &&
                wallSeconds() - raceStartTime_ >= options_.screenshotAfter) {
                pictureTaken_ = true;
                if (game_.renderer->saveScreenshot(*options_.screenshot)) progress("saved " + *options_.screenshot);
                else std::fprintf(stderr, "tarmac online: could not write %s\n", options_.screenshot->c_str());
            }
            ResultPageOnlineMulti_KVR* page = resultPage(engine);
            if (!page) return true;
            // Comes before the page steps because masterPageStep compares the number of rows with
            // the number of cars.
            recordRows();
            if (isMaster()) masterPageStep(*page);
            else watcherPageStep(*page);
            // The page step may have ended the session, and then the caller should stop now.
            return phase_ != Phase::Done;
        }
        case Phase::Leaving: {
            net::NetClient& client = engine.service<net::NetSession>()->client();
            // The player count includes the master, so 1 means that everyone else has gone. The
            // time bound covers a player that stays.
            if (client.players().size() <= 1 || wallSeconds() - leavingSince_ > kLeavingBound) {
                report_.end = SessionEnd::RacesDone;
                phase_ = Phase::Done;
                return false;
            }
            return true;
        }
        default: return true;
    }
}

// Walks the page through Score, Totals, TrackChoice and Done, one move per call at most. Each
// press changes what the page shows, so the next step is judged on a later call.
void OnlinePlayer::masterPageStep(ResultPageOnlineMulti_KVR& page) {
    switch (pageStep_) {
        case PageStep::Score: {
            // The completion check shows the score button once every human car finished; the
            // master's player also waits for the CPU cars' rows, so every car of the race is
            // listed before the totals replace the rows (a car that left is no longer counted).
            if (!shown(page.btnScore.get())) return;
            const GameManager_KVR_Tessel* manager = GameManager_KVR_Tessel::Instance.get();
            const std::size_t cars = manager ? manager->tmpCarList.size() + manager->tmpCarAIList.size() : 0;
            // For 2 human and 3 CPU cars this waits for 5 rows. Setting the wait text here makes a
            // timeout name the CPU cars.
            if (report_.races.back().rows.size() < cars) {
                waitFor("the finishes of the CPU cars of race " + std::to_string(race_));
                return;
            }
            progress("race " + std::to_string(race_) + " finished: " + std::to_string(report_.races.back().rows.size()) +
                     " cars");
            press(page.btnScore.get());
            pageStep_ = PageStep::Totals;
            waitFor("the totals of race " + std::to_string(race_));
            return;
        }
        case PageStep::Totals:
            if (!recordTotals(page)) return;
            // Pressed after the last race as well: the other players record their totals only when
            // the track panel is shown, and would otherwise wait on.
            press(page.btnAccessNewTrack.get());
            pageStep_ = PageStep::TrackChoice;
            // With --races 2, race 1 goes on to a track choice and race 2 goes to Leaving.
            if (race_ >= options_.races) {
                progress("every race run");
                phase_ = Phase::Leaving;
                leavingSince_ = wallSeconds();
                waitFor("the other players to leave");
            } else {
                waitFor("the choice of the next track");
            }
            return;
        case PageStep::TrackChoice: {
            GameManager_KVR_Tessel* manager = GameManager_KVR_Tessel::Instance.get();
            if (!manager || !shown(page.btnRestart.get())) return;
            if (!chooseTrack(race_, manager->currentSelectedTrack, [&] { press(page.btnNextTrack.get()); })) return;
            press(page.btnRestart.get());
            // Keeps the page from being worked again; ToTrack sets the step back to Score for the
            // new race.
            pageStep_ = PageStep::Done;
            phase_ = Phase::ToTrack;
            waitFor("the track of race " + std::to_string(race_ + 1));
            return;
        }
        case PageStep::Done: return;
    }
}

// The player who joined presses nothing here: it waits for the track panel, copies the totals and
// then either ends or waits for the next scene.
void OnlinePlayer::watcherPageStep(ResultPageOnlineMulti_KVR& page) {
    // The master's track choice is shown once the totals are: the totals are complete then.
    if (pageStep_ == PageStep::Done || !shown(page.gPanelTrackSelection) || !recordTotals(page)) return;
    pageStep_ = PageStep::Done;
    progress("race " + std::to_string(race_) + " totals shown");
    // Each player stops by its own --races count. Ending here is also what lets the master's
    // player count fall in Leaving.
    if (race_ >= options_.races) {
        progress("every race run");
        report_.end = SessionEnd::RacesDone;
        phase_ = Phase::Done;
        return;
    }
    phase_ = Phase::ToTrack;
    waitFor("the track of race " + std::to_string(race_ + 1));
}

void OnlinePlayer::recordRows() {
    // Replaces the whole list instead of appending, so running on every step makes no duplicates.
    // The copy in the report also outlives the race scene.
    if (recorder_ && !report_.races.empty()) report_.races.back().rows = recorder_->rows();
}

// Returns false while the totals are missing or, for the master, fewer than the roster's entries,
// and the caller tries again on its next step.
bool OnlinePlayer::recordTotals(const ResultPageOnlineMulti_KVR& page) {
    // The master knows how many totals it sent: its roster's entries.
    const carListQXN_KVR* roster = carListQXN_KVR::instance.get();
    if (page._TotalOnlineResultList.empty()) return false;
    if (isMaster() && roster && page._TotalOnlineResultList.size() < roster->_Players.size()) return false;
    // Each race's totals replace the earlier ones, so the report ends with the last complete
    // table. It is cleared only after the checks, so an incomplete page leaves the old one in
    // place.
    report_.totals.clear();
    for (const auto& row : page._TotalOnlineResultList)
        if (row) report_.totals.push_back({textOf(row->txtName), textOf(row->txtPoints)});
    return true;
}

// ---- The end -----------------------------------------------------------------------------

void OnlinePlayer::fail(const std::string& problem) {
    // Only marks the end: step() answers false from its next call on, so the code that calls this
    // must still return by itself.
    report_.end = SessionEnd::Failed;
    report_.problem = problem;
    phase_ = Phase::Done;
}

// Uses the text last given to waitFor, so the report reads like "timed out after 300 s waiting for
// the track of race 2".
void OnlinePlayer::timeOut() {
    report_.end = SessionEnd::TimedOut;
    report_.problem = "timed out after " + std::to_string(static_cast<int>(options_.timeout)) + " s waiting for " + waitingFor_;
    phase_ = Phase::Done;
}

// Reads the state at the end without changing the phase or the outcome, so it serves a finished,
// failed or timed-out session alike.
void OnlinePlayer::finish() {
    Engine& engine = *game_.engine;
    report_.scene = engine.scene().name();
    auto* session = engine.service<net::NetSession>();
    const net::Player* local = session ? session->client().localPlayer() : nullptr;
    // Outside a room the player has no ready flag: not ready.
    bool ready = false;
    // A flag that is absent or does not hold a bool also counts as not ready.
    if (local)
        if (auto it = local->properties.find("IsPlayerReady"); it != local->properties.end())
            if (const bool* flag = it->second.get<bool>()) ready = *flag;
    report_.ready = ready;
}

// Called at each change of phase, so that a timeout can say what was missing.
void OnlinePlayer::waitFor(std::string what) { waitingFor_ = std::move(what); }

void OnlinePlayer::progress(const std::string& line) const {
    std::printf("online: %s: %s\n", options_.nickname.c_str(), line.c_str());
    // Flushed line by line, so that output sent to a pipe or a file shows the progress as it
    // happens.
    std::fflush(stdout);
}

}  // namespace tarmac::app
