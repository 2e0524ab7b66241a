#pragma once
// Announcements that only the room's master may make (finishes with points, totals, the next
// track, the new race, CPU cars, the start time) are acted on only when the master sent them:
// any client can address a scene view, so the sender is checked on receipt.
#include "platform/core/engine.hpp"
#include "platform/net/net_events.hpp"
#include "platform/net/net_session.hpp"

namespace tarmac {

inline bool fromMaster(Engine& engine, const net::event::Call& call) {
    auto* session = engine.service<net::NetSession>();
    return session && call.sender != 0 && call.sender == session->client().masterActor();
}

}  // namespace tarmac
