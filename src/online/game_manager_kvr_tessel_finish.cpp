// The online race's end: finishes announced with their points, the totals, the next-track
// choice and the next race.
#include <algorithm>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "ai/car_ai.hpp"
#include "championship/player_score_compare.hpp"
#include "frontend/menu_manager.hpp"
#include "online/car_list_qxn_kvr.hpp"
#include "online/game_manager_kvr_tessel.hpp"
#include "online/inventory_online_tracks.hpp"
#include "online/result_page_online_multi_kvr.hpp"
#include "online/tessel_player_info.hpp"
#include "platform/core/core.hpp"
#include "platform/net/net_session.hpp"
#include "platform/net/network_view.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "race/game_manager.hpp"
#include "race/settings_keys.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

namespace {

constexpr int kOnlineResultPage = 14;
// Key of the player property that says a client has its track loaded. loadNextTrack lowers it and
// everyPlayerLeftTheTrack reads it, so both must use the same key.
constexpr const char* kLoadedKey = TesselPlayerInfo::PLAYER_LOADED_LEVEL;

// The track lists hang on the roster singleton, so without a roster or without its catalogue the
// result is nullptr. The roster keeps ownership; callers look the pointer up again when they need
// it instead of storing it.
const inventoryOnlineTracks* catalogue() {
    const carListQXN_KVR* roster = carListQXN_KVR::instance.get();
    return roster && roster->inventoryOnlineTracks ? roster->inventoryOnlineTracks.get() : nullptr;
}

// Zero stands for "no catalogue" as well as for an empty one, which lets the picking methods below
// give up with a single test.
int trackCount() {
    const inventoryOnlineTracks* tracks = catalogue();
    return tracks ? tracks->trackCount() : 0;
}

}  // namespace

// Splits the total by whole minutes: 61234 gives 1 minute, 61 - 60 = 1 second and a rest of 234,
// hence "01:01:234". Minutes do not roll over into hours, so 3600000 reads "60:00:000". Text that
// does not start with a number counts as 0.
std::string GameManager_KVR_Tessel::F_Timer(const std::string& duration) {
    const long long ms = std::atoll(duration.c_str());
    const long long minutes = ms / 60000;
    const long long seconds = ms / 1000 - minutes * 60;
    return fmt::format("{:02}:{:02}:{:03}", minutes, seconds, ms % 1000);
}

// Caches the page together with its picture and name fields, which UpdateSelectedTrack writes to.
// When the object or its component is not found, the earlier references stay as they were.
void GameManager_KVR_Tessel::Find_Page_Result_Multi() {
    auto page = scene().find("ResultMultiObjRef");
    auto* result = page ? page->get<ResultPageOnlineMulti_KVR>() : nullptr;
    if (!result) return;
    resultMultiObjRef = result;
    currentTrack_Image = result->ImTrackSelection;
    currentTrack_Name = result->txtTrackSelection;
}

// Looks the page up on first need and reuses the reference for as long as it holds.
void GameManager_KVR_Tessel::KVRMultiDisplayResult() {
    if (!resultMultiObjRef) Find_Page_Result_Multi();
}

// Runs to its end without waiting. For a human car two clients have work here: the owner, who
// switches to the result page, and the master, who awards and announces the points. A CPU car's
// finish takes the second half of the method.
Sequence GameManager_KVR_Tessel::WinProcessOnlineMultiplayer(Ref<SceneObject> car, int raceDuration) {
    auto* session = engine().service<net::NetSession>();
    auto* view = car ? car->getInChildren<net::NetworkView>(true) : nullptr;
    auto* ownView = get<net::NetworkView>();
    if (!session || !view || !ownView) co_return;
    const bool master = session->client().isMasterClient();
    const auto* ai = car->get<CarAI>();
    // A car may carry a CarAI and still be human: what counts is whether the component is enabled,
    // the same test as cpuDriven in the start file.
    const bool human = !ai || !ai->enabled();
    const std::string ms = std::to_string(raceDuration);

    if ((view->isMine() || master) && human) {
        KVRMultiDisplayResult();
        const std::string owner = nickNameOf(view->ownerActor());
        auto gm = scene().find("Game_Manager");
        auto* race = gm ? gm->get<Game_Manager>() : nullptr;
        // The master also gets here for other players' cars, so ownership is checked again: a
        // rival's finish must not take the master's screen away from the race.
        if (race && race->canvas_MainMenu && view->isMine())
            race->canvas_MainMenu->GoToOtherPageWithHisNumber(kOnlineResultPage);
        // An owner who is not the master stops here; the points reach him through the master's
        // announcement.
        if (!master) co_return;
        // Points by the order of announcement on the master; counted here, not on the
        // announcement's return, so that two finishes in one frame do not share a place.
        carListQXN_KVR* roster = carListQXN_KVR::instance.get();
        // Places past the end of the table earn nothing: with a table of three entries, the fourth
        // finish has index 3 and keeps 0 points.
        int points = 0;
        if (roster && finishesAnnounced_ >= 0 && finishesAnnounced_ < static_cast<int>(roster->scoreTable.size()))
            points = roster->scoreTable[static_cast<std::size_t>(finishesAnnounced_)];
        ++finishesAnnounced_;
        ownView->rpc("DisplayScoreMultiOnline", net::CallTarget::All, {owner, ms, std::to_string(points)});
        // Added to the master's own roster, the source from which displayOnlineTotalScore later
        // builds the totals it sends.
        if (roster) roster->KVR_AddToPlayerScore(owner, points);
        // The nickname and finished lists are parallel, so the index found in one marks the same
        // car in the other; the double bound guards against lists of different length.
        for (std::size_t i = 0; i < tmpCarNickNameList.size() && i < tmpCarRaceEndedList.size(); ++i)
            if (tmpCarNickNameList[i] == owner) tmpCarRaceEndedList[i] = true;
        co_return;
    }
    // Once the totals are on show, late CPU finishes are no longer announced.
    if (b_TotalScoreDisplayed) co_return;
    if (master) {
        // A CPU finish uses up a place as well: if a CPU car comes in first, the next human is
        // paid from index 1 of the table. The points text sent for it is blank, and no roster
        // score changes.
        ++finishesAnnounced_;
        ownView->rpc("DisplayScoreMultiOnline", net::CallTarget::All, {std::string("CPU"), ms, std::string(" ")});
    }
    ownView->rpc("StopAIOtherPlayers", net::CallTarget::Others, {car->name()});
}

void GameManager_KVR_Tessel::displayOnlineTotalScore() {
    // Set ahead of the checks below, so the flag goes up even on a client that sends nothing.
    b_TotalScoreDisplayed = true;
    const carListQXN_KVR* roster = carListQXN_KVR::instance.get();
    if (!roster) return;
    std::vector<PlayerScoreCompare> entries;
    for (const auto& player : roster->_Players)
        entries.emplace_back(player._NickName, std::to_string(player._Score), std::string(), player._Score);
    sortScores(entries);
    // Reversed after sorting because the totals go out highest first.
    std::reverse(entries.begin(), entries.end());
    auto* session = engine().service<net::NetSession>();
    auto* view = get<net::NetworkView>();
    if (!session || !view || !session->client().isMasterClient()) return;
    // One call per player, so the ranking is carried by the order of the calls alone.
    for (const auto& entry : entries)
        view->rpc("RPCDisplayOnlineTotalScore", net::CallTarget::All, {entry.name, entry.score});
}

void GameManager_KVR_Tessel::totalScoreAllClient() {
    if (auto* view = get<net::NetworkView>()) view->rpc("RPCTotalScoreAllClient", net::CallTarget::Others);
}

void GameManager_KVR_Tessel::TrackSelectionAllClientExceptMaster() {
    if (auto* view = get<net::NetworkView>())
        view->rpc("RPCTrackSelectionAllClientExceptMaster", net::CallTarget::Others);
}

// The call targets all clients, this one included, which is why the picking methods change the
// index but leave the picture and name untouched.
void GameManager_KVR_Tessel::sendTrackChoice(int index) {
    if (auto* view = get<net::NetworkView>()) view->rpc("RPCUpdateSelectedTrackInGame", net::CallTarget::All, {index});
}

void GameManager_KVR_Tessel::initTrackImageInGame() {
    auto* store = engine().service<SettingsStore>();
    currentSelectedTrack = store && store->hasKey(keys::LastOnlineTrack) ? store->getInt(keys::LastOnlineTrack) : 0;
    // A catalogue that shrank since the choice was stored starts again at its first track.
    if (currentSelectedTrack < 0 || currentSelectedTrack >= std::max(trackCount(), 1)) currentSelectedTrack = 0;
    // Written back at once, so that a stored index that was out of range is replaced as well.
    if (store) store->setInt(keys::LastOnlineTrack, currentSelectedTrack);
    sendTrackChoice(currentSelectedTrack);
}

void GameManager_KVR_Tessel::nextTrackImage() {
    const int n = trackCount();
    // Besides having nothing to pick, an empty catalogue would make the remainder below a division
    // by zero.
    if (n <= 0) return;
    // Wraps past the end: with 4 tracks, 3 is followed by (3 + 1) % 4 = 0.
    currentSelectedTrack = (currentSelectedTrack + 1) % n;
    if (auto* store = engine().service<SettingsStore>()) store->setInt(keys::LastOnlineTrack, currentSelectedTrack);
    sendTrackChoice(currentSelectedTrack);
}

void GameManager_KVR_Tessel::previousTrackImage() {
    const int n = trackCount();
    if (n <= 0) return;
    currentSelectedTrack -= 1;
    // Wraps the other way: with 4 tracks, stepping back from 0 gives -1, which becomes 3.
    if (currentSelectedTrack < 0) currentSelectedTrack = n - 1;
    if (auto* store = engine().service<SettingsStore>()) store->setInt(keys::LastOnlineTrack, currentSelectedTrack);
    sendTrackChoice(currentSelectedTrack);
}

void GameManager_KVR_Tessel::randomTrackImage() {
    const int n = trackCount();
    if (n <= 0) return;
    currentSelectedTrack = random().range(0, n - 1);
    if (auto* store = engine().service<SettingsStore>()) store->setInt(keys::LastOnlineTrack, currentSelectedTrack);
    sendTrackChoice(currentSelectedTrack);
}

// Picture and name come from separate lists and are looked up separately, so an index missing from
// one leaves that field unchanged and still updates the other.
void GameManager_KVR_Tessel::UpdateSelectedTrack(int index) {
    const inventoryOnlineTracks* tracks = catalogue();
    if (!tracks) return;
    if (currentTrack_Image)
        if (const auto* picture = inventoryOnlineTracks::entry(tracks->MultiPlayerTrackImageList, index))
            currentTrack_Image->sprite = *picture;
    if (currentTrack_Name)
        if (const auto* name = inventoryOnlineTracks::entry(tracks->MultiPlayerTrackDisplayedNameList, index))
            currentTrack_Name->text = *name;
}

void GameManager_KVR_Tessel::NewRaceButtonClicked() {
    auto* session = engine().service<net::NetSession>();
    auto* view = get<net::NetworkView>();
    if (!session || !view || !session->client().isMasterClient()) return;
    // The next race sets its own start time once everybody has loaded it: the old one must
    // not start it early on a client that loads late.
    session->client().setRoomProperties({{net::kStartTimeKey, net::Value()}});
    view->rpc("RPCNewTrack", net::CallTarget::All);
}

// Each client that runs this lowers its own flag; the master then starts the wait for the others'
// flags.
void GameManager_KVR_Tessel::loadNextTrack() {
    auto* session = engine().service<net::NetSession>();
    if (!session) return;
    // Loaded again only once the next track has started here.
    session->client().setLocalPlayerProperties({{kLoadedKey, false}});
    // The master loads for the whole room; the others follow its level load.
    if (session->client().isMasterClient()) startSequence("E_LoadNextTrack", E_LoadNextTrack());
}

// A flag that is missing or not a bool counts as down, so just an explicit true holds the master
// back. Outside a room the answer is false, which keeps the waiting sequence from loading
// anything.
bool GameManager_KVR_Tessel::everyPlayerLeftTheTrack() const {
    auto* session = engine().service<net::NetSession>();
    if (!session || !session->client().inRoom()) return false;
    for (const net::Player& p : session->client().players()) {
        const auto at = p.properties.find(kLoadedKey);
        const bool* loaded = at == p.properties.end() ? nullptr : at->second.get<bool>();
        if (loaded && *loaded) return false;
    }
    return true;
}

Sequence GameManager_KVR_Tessel::E_LoadNextTrack() {
    // Every player's loaded flag of this race must be down first, or the next track would
    // start as soon as the master has loaded it, before the others have.
    co_await until([this] { return everyPlayerLeftTheTrack(); });
    auto* session = engine().service<net::NetSession>();
    const inventoryOnlineTracks* tracks = catalogue();
    // The index is read after the wait, so the track loaded is the one selected at that moment. An
    // index without a scene name ends in the error below and no level is loaded.
    const std::string* scene = tracks ? inventoryOnlineTracks::entry(tracks->MultiPlayerTrackNameList, currentSelectedTrack)
                                      : nullptr;
    if (!session || !scene) {
        log().error("KVR Creator : the online track catalogue has no track " + std::to_string(currentSelectedTrack));
        co_return;
    }
    session->loadLevel(*scene);
}

}  // namespace tarmac
