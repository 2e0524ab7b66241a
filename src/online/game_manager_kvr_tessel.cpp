// The online race manager's life in the scene: creation, the loaded flag, the master's start
// time, the announcements it listens to, and leaving.
#include "online/game_manager_kvr_tessel.hpp"

#include <variant>

#include "online/car_list_qxn_kvr.hpp"
#include "online/master_calls.hpp"
#include "online/result_page_online_multi_kvr.hpp"
#include "online/tessel_player_info.hpp"
#include "platform/core/core.hpp"
#include "platform/net/net_session.hpp"
#include "platform/net/network_view.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "race/game_mode.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

namespace {

constexpr const char* kLoadedKey = TesselPlayerInfo::PLAYER_LOADED_LEVEL;
constexpr const char* kReadyKey = TesselPlayerInfo::PLAYER_READY;
constexpr const char* kLivesKey = TesselPlayerInfo::PLAYER_LIVES;
constexpr const char* kLobbyScene = "KVR_Lobby";

}  // namespace

void GameManager_KVR_Tessel::describe(FieldList<GameManager_KVR_Tessel>& f) {
    f.field<&GameManager_KVR_Tessel::InfoText>("InfoText");
    f.field<&GameManager_KVR_Tessel::b_IsMasterClient>("b_IsMasterClient");
    f.field<&GameManager_KVR_Tessel::b_IsMine>("b_IsMine");
    f.field<&GameManager_KVR_Tessel::currentSelectedTrack>("currentSelectedTrack");
    f.field<&GameManager_KVR_Tessel::currentTrack_Image>("currentTrack_Image");
    f.field<&GameManager_KVR_Tessel::currentTrack_Name>("currentTrack_Name");
    f.field<&GameManager_KVR_Tessel::tmpCarList>("tmpCarList");
    f.field<&GameManager_KVR_Tessel::tmpCarNickNameList>("tmpCarNickNameList");
    f.field<&GameManager_KVR_Tessel::tmpTesselManagerList>("tmpTesselManagerList");
    f.field<&GameManager_KVR_Tessel::tmpCarRaceEndedList>("tmpCarRaceEndedList");
    f.field<&GameManager_KVR_Tessel::tmpCarAIList>("tmpCarAIList");
    f.field<&GameManager_KVR_Tessel::carUsingAIList>("carUsingAIList");
    f.field<&GameManager_KVR_Tessel::carUsingAINameList>("carUsingAINameList");
    f.field<&GameManager_KVR_Tessel::ScoreTxt>("ScoreTxt");
    f.field<&GameManager_KVR_Tessel::HowManyCarFinishTheRace>("HowManyCarFinishTheRace");
    f.field<&GameManager_KVR_Tessel::resultMultiObjRef>("resultMultiObjRef");
    f.field<&GameManager_KVR_Tessel::b_TotalScoreDisplayed>("b_TotalScoreDisplayed");
}

void GameManager_KVR_Tessel::describeMethods(MethodList<GameManager_KVR_Tessel>& m) {
    m.method<&GameManager_KVR_Tessel::StartGame>("StartGame");
    m.method<&GameManager_KVR_Tessel::LeaveRoom>("LeaveRoom");
    m.method<&GameManager_KVR_Tessel::NewRaceButtonClicked>("NewRaceButtonClicked");
    m.method<&GameManager_KVR_Tessel::displayOnlineTotalScore>("displayOnlineTotalScore");
    m.method<&GameManager_KVR_Tessel::nextTrackImage>("nextTrackImage");
    m.method<&GameManager_KVR_Tessel::previousTrackImage>("previousTrackImage");
    m.method<&GameManager_KVR_Tessel::randomTrackImage>("randomTrackImage");
}

void GameManager_KVR_Tessel::Awake() {
    Instance = this;
    auto* session = engine().service<net::NetSession>();
    if (session) {
        // Nicknames are copied by actor number at the start, because nickNameOf falls back on this
        // map once the session no longer knows an actor.
        for (const net::Player& p : session->client().players()) playerListEntries[p.actor] = p.nickname;
        b_IsMasterClient = session->client().isMasterClient();
    }
    if (auto* view = get<net::NetworkView>()) b_IsMine = view->isMine();
    // In any other game mode the manager removes itself and skips the search for the result page.
    // Start checks for this pending destruction.
    if (storedGameMode(engine()) != GameMode::OnlineMultiPlayer) {
        object().destroy();
        return;
    }
    Find_Page_Result_Multi();
}

void GameManager_KVR_Tessel::Start() {
    // Awake may already have asked for this object's destruction. Without this test a manager on
    // its way out would still register calls and report the track as loaded.
    if (object().destroyPending()) return;
    if (InfoText) InfoText->text = "Waiting for other players...";
    auto* session = engine().service<net::NetSession>();
    if (!session) return;
    registerCalls();
    session->subscribe(*this, [this](const net::NetEvent& e) { onServiceEvent(e); });
    // The flag goes out last, after the calls and events are hooked up: it can complete the
    // master's check, and the start time that follows leads to events this client must hear.
    session->client().setLocalPlayerProperties({{kLoadedKey, true}});
    // A client that loaded the track after the room's countdown ran out starts at once.
    const auto& room = session->client().roomProperties();
    // Both tests are needed: without a stored start time no countdown has begun, whatever
    // countdownRemaining returns. Clients that are here in time start through CountdownExpired
    // instead.
    if (room.count(net::kStartTimeKey) && session->client().countdownRemaining() == 0.0) KVR_Start();
}

// Ties each remote call's name to a handler on this object's network view; with no view, nothing
// is registered. Arguments are read by position, so their order is part of the agreement with the
// sending side.
void GameManager_KVR_Tessel::registerCalls() {
    auto* view = get<net::NetworkView>();
    if (!view) return;
    // Only the master names CPU cars, announces finishes and totals and picks the next track.
    auto masterOnly = [this](auto handler) {
        // The handler is captured by value because the returned lambda is kept long after
        // masterOnly has ended. A call that fromMaster turns down is dropped without a message.
        return [this, handler](const net::event::Call& call) {
            if (fromMaster(*this, call)) handler(call.arguments);
        };
    };
    // Gives argument i as a string, or an empty string when the call is too short or holds no
    // string there, so handlers need no bounds checks of their own.
    auto text = [](const net::Arguments& a, std::size_t i) {
        const std::string* s = i < a.size() ? a[i].get<std::string>() : nullptr;
        return s ? *s : std::string();
    };
    view->onCall("carUsingAI", masterOnly([this, text](const net::Arguments& a) {
                     // Both lists grow together, so entry i of each belongs to the same CPU car.
                     // The number arrives as text, and atoi turns text without leading digits into
                     // 0.
                     carUsingAIList.push_back(std::atoi(text(a, 0).c_str()));
                     carUsingAINameList.push_back(text(a, 1));
                 }));
    view->onCall("DisplayScoreMultiOnline", masterOnly([this, text](const net::Arguments& a) {
                     KVRMultiDisplayResult();
                     if (resultMultiObjRef)
                         resultMultiObjRef->KVR_InstantiateOnlineScore(text(a, 0), F_Timer(text(a, 1)), text(a, 2));
                     // The finish is counted even when there is no result page to show it on.
                     HowManyCarFinishTheRace += 1;
                 }));
    view->onCall("StopAIOtherPlayers", [this, text](const net::event::Call& call) {
        const std::string name = text(call.arguments, 0);
        for (auto& cpu : tmpCarAIList) {
            if (!cpu || cpu->object().name() != name) continue;
            // A CPU car this client simulates finishes in its own simulation: another
            // client's copy, which runs ahead by its prediction, must not stop it early.
            const auto* carView = cpu->object().getInChildren<net::NetworkView>(true);
            // A car without a network view counts as not simulated here, so it is stopped as well.
            if (!carView || !carView->isMine()) cpu->raceIsFinished = true;
            break;
        }
    });
    view->onCall("RPCDisplayOnlineTotalScore", masterOnly([this, text](const net::Arguments& a) {
                     b_TotalScoreDisplayed = true;
                     KVRMultiDisplayResult();
                     if (resultMultiObjRef) resultMultiObjRef->KVR_TotalOnlineScore(text(a, 0), text(a, 1));
                 }));
    view->onCall("RPCTotalScoreAllClient", masterOnly([this](const net::Arguments&) {
                     KVRMultiDisplayResult();
                     if (resultMultiObjRef) resultMultiObjRef->TotalScorOnlineAllClient();
                 }));
    view->onCall("RPCTrackSelectionAllClientExceptMaster", masterOnly([this](const net::Arguments&) {
                     KVRMultiDisplayResult();
                     if (resultMultiObjRef) resultMultiObjRef->TrackSelectionAllClientExceptMaster();
                 }));
    view->onCall("RPCUpdateSelectedTrackInGame", masterOnly([this](const net::Arguments& a) {
                     // a[0] may only be read when the call carries an argument; an empty call
                     // leaves the selected track as it was.
                     if (!a.empty()) UpdateSelectedTrack(a[0].asInt());
                 }));
    view->onCall("RPCNewTrack", masterOnly([this](const net::Arguments&) { loadNextTrack(); }));
}

// An event holds one alternative at a time, so a single branch runs and other kinds are ignored.
// Losing the room and losing the master both go through LeaveRoom, which disconnects; the change
// of scene is left to onDisconnected.
void GameManager_KVR_Tessel::onServiceEvent(const net::NetEvent& event) {
    if (const auto* change = std::get_if<net::event::PlayerPropertiesChanged>(&event)) {
        onPlayerPropertiesChanged(*change);
    } else if (std::holds_alternative<net::event::CountdownExpired>(event)) {
        KVR_Start();
    } else if (const auto* left = std::get_if<net::event::PlayerLeft>(&event)) {
        onPlayerLeft(*left);
    } else if (std::holds_alternative<net::event::LeftRoom>(event)) {
        LeaveRoom();
    } else if (const auto* master = std::get_if<net::event::MasterSwitched>(&event)) {
        // The race cannot go on without the master who holds the CPU cars and the points.
        log().info("OnMasterClientSwitched: " + std::to_string(master->actor));
        LeaveRoom();
    } else if (std::holds_alternative<net::event::Disconnected>(event)) {
        onDisconnected();
    }
}

// Each client's Start sets its loaded flag, and the master answers here by storing the room's
// start time once nobody is missing. With two players, the first flag fails the check because the
// second is absent, and the second flag passes it. A change that includes the lives key is
// ignored, even if it also carries the loaded flag.
void GameManager_KVR_Tessel::onPlayerPropertiesChanged(const net::event::PlayerPropertiesChanged& change) {
    auto* session = engine().service<net::NetSession>();
    if (!session || change.changed.count(kLivesKey) || !session->client().isMasterClient() ||
        !change.changed.count(kLoadedKey))
        return;
    if (CheckAllPlayerLoadedLevel())
        session->client().setRoomProperties({{net::kStartTimeKey, static_cast<float>(session->client().time())}});
}

bool GameManager_KVR_Tessel::CheckAllPlayerLoadedLevel() const {
    auto* session = engine().service<net::NetSession>();
    // The room test matters because an empty player list would skip the loop and count as everyone
    // loaded.
    if (!session || !session->client().inRoom()) return false;
    for (const net::Player& p : session->client().players()) {
        const auto at = p.properties.find(kLoadedKey);
        // A missing flag and one that is not a bool both give null, which counts as still loading,
        // just like a stored false.
        const bool* loaded = at == p.properties.end() ? nullptr : at->second.get<bool>();
        if (!loaded || !*loaded) return false;
    }
    return true;
}

void GameManager_KVR_Tessel::onPlayerLeft(const net::event::PlayerLeft& left) {
    log().info("Player: " + left.nickname + " left the room");
    // Walking backwards keeps the indices still to visit valid after an erase. The test comes
    // before the decrement, so three entries are visited as 2, 1, 0, and an empty list never
    // enters the body with a wrapped unsigned index.
    for (std::size_t i = tmpCarNickNameList.size(); i-- > 0;) {
        if (tmpCarNickNameList[i] != left.nickname) continue;
        // The lists are parallel: entry i must leave each of them, or later nicknames would point
        // at another player's car. Each list has its own bounds test because it may be shorter
        // than the nickname list.
        if (i < tmpCarList.size()) {
            // The car object may be gone already; its slot is erased all the same.
            if (CarController* car = tmpCarList[i].get()) car->object().destroy();
            tmpCarList.erase(tmpCarList.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (i < tmpTesselManagerList.size())
            tmpTesselManagerList.erase(tmpTesselManagerList.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < tmpCarRaceEndedList.size())
            tmpCarRaceEndedList.erase(tmpCarRaceEndedList.begin() + static_cast<std::ptrdiff_t>(i));
        tmpCarNickNameList.erase(tmpCarNickNameList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void GameManager_KVR_Tessel::LeaveRoom() {
    auto* session = engine().service<net::NetSession>();
    if (!session) return;
    // Nothing of this race waits any more: the lobby is next.
    leaving_ = true;
    stopAllSequences();
    // The player number and the ready flag are reset before the disconnect, while the session is
    // still connected.
    session->client().setLocalPlayerProperties({{net::kPlayerNumberKey, net::Value()}, {kReadyKey, false}});
    session->client().disconnect();
}

// Also runs when the connection drops without LeaveRoom, so it repeats the flag, the stop and the
// number reset; after LeaveRoom the repetition does no harm. The lobby is loaded even when there
// is no session.
void GameManager_KVR_Tessel::onDisconnected() {
    leaving_ = true;
    stopAllSequences();
    auto* session = engine().service<net::NetSession>();
    if (session) session->client().setLocalPlayerProperties({{net::kPlayerNumberKey, net::Value()}});
    engine().loadScene(kLobbyScene);
    if (session) session->client().setLocalPlayerProperties({{kReadyKey, false}});
}

// Asks the session first, then the names copied in Awake, which onPlayerLeft does not erase, so a
// departed player can still be named. An actor found in neither gives an empty string.
std::string GameManager_KVR_Tessel::nickNameOf(int actor) const {
    if (auto* session = engine().service<net::NetSession>())
        if (const net::Player* p = session->client().player(actor)) return p->nickname;
    const auto at = playerListEntries.find(actor);
    return at == playerListEntries.end() ? std::string() : at->second;
}

// Null means either that no entry has this nickname or that the matching car no longer exists, so
// callers must test the result. The loop stops at the shorter list, and the first match wins.
CarController* GameManager_KVR_Tessel::carOf(const std::string& nickName) const {
    for (std::size_t i = 0; i < tmpCarNickNameList.size() && i < tmpCarList.size(); ++i)
        if (tmpCarNickNameList[i] == nickName) return tmpCarList[i].get();
    return nullptr;
}

}  // namespace tarmac
