#pragma once
// Announcements that only the room's master may make (finishes with points, totals, the next
// track, the new race, CPU cars, the start time) are acted on only when the master sent them:
// any client can address a scene view, so the sender is checked on receipt.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/net/net_events.hpp"
#include "platform/net/net_session.hpp"

namespace tarmac {

// True when the room's master sent `call`; otherwise logs that `receiver` ignores it.
inline bool fromMaster(const Component& receiver, const net::event::Call& call) {
    auto* session = receiver.engine().service<net::NetSession>();
    if (session && call.sender != 0 && call.sender == session->client().masterActor()) return true;
    receiver.log().warning("call " + call.name + " from actor " + std::to_string(call.sender) +
                           ", who is not the master: ignored");
    return false;
}

}  // namespace tarmac
