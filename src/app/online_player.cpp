#include "app/online_player.hpp"

#include <cstdio>

#include "platform/core/core.hpp"
#include "platform/net/net_session.hpp"

namespace tarmac::app {
namespace {

constexpr const char* kLobbyScene = "KVR_Lobby";

}  // namespace

OnlinePlayer::OnlinePlayer(Game& game, const OnlineOptions& options, OnlineReport& report)
    : game_(game), options_(options), report_(report) {}

bool OnlinePlayer::step() {
    Engine& engine = *game_.engine;
    switch (phase_) {
        case Phase::Start:
            if (!engine.loadSceneNow(kLobbyScene)) {
                fail(std::string("the build holds no lobby scene \"") + kLobbyScene + "\"");
                return false;
            }
            phase_ = Phase::Lobby;
            waitingFor_ = "the lobby";
            return true;
        case Phase::Lobby:
            fail("the lobby scene has no lobby panel to log in with");
            return false;
        case Phase::Done: return false;
    }
    return false;
}

void OnlinePlayer::fail(const std::string& problem) {
    report_.end = SessionEnd::Failed;
    report_.problem = problem;
    phase_ = Phase::Done;
}

void OnlinePlayer::timeOut() {
    report_.end = SessionEnd::TimedOut;
    report_.problem = "timed out after " + std::to_string(static_cast<int>(options_.timeout)) + " s waiting for " + waitingFor_;
    phase_ = Phase::Done;
}

void OnlinePlayer::finish() {
    Engine& engine = *game_.engine;
    report_.scene = engine.scene().name();
    auto* session = engine.service<net::NetSession>();
    const net::Player* local = session ? session->client().localPlayer() : nullptr;
    // Outside a room the player has no ready flag: not ready.
    bool ready = false;
    if (local)
        if (auto it = local->properties.find("IsPlayerReady"); it != local->properties.end())
            if (const bool* flag = it->second.get<bool>()) ready = *flag;
    report_.ready = ready;
}

void OnlinePlayer::progress(const std::string& line) const {
    std::printf("online: %s: %s\n", options_.nickname.c_str(), line.c_str());
    std::fflush(stdout);
}

}  // namespace tarmac::app
