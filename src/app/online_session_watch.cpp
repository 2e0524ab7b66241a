/*
 * Listens to the session's events and keeps the first one that ends the session early as a
 * readable sentence. A later event changes nothing until `reset` empties the text.
 */
#include "app/online_session_watch.hpp"

#include <variant>

#include "platform/core/core.hpp"
#include "platform/net/net_session.hpp"

namespace tarmac::app {

void OnlineSessionWatch::Awake() {
    auto* session = engine().service<net::NetSession>();
    // Without a session service nothing is subscribed, and `why()` stays empty.
    if (!session) return;
    session->subscribe(*this, [this](const net::NetEvent& event) {
        if (!why_.empty()) return;  // the first cause, not what followed from it
        if (const auto* master = std::get_if<net::event::MasterSwitched>(&event))
            why_ = "the master left (actor " + std::to_string(master->actor) + " is master now)";
        else if (const auto* gone = std::get_if<net::event::Disconnected>(&event))
            why_ = "disconnected: " + gone->reason;
        else if (std::holds_alternative<net::event::LeftRoom>(event))
            why_ = "left the room";
    });
}

}  // namespace tarmac::app
