/*
 * Turns the shared service clock into a race countdown. The master sends its current time to the
 * room, each client stores it on arrival, and the seconds left are worked out afresh on every
 * query. Start has to register the handler before an announcement can be taken in.
 */
#include "online/kvr_tessel_countdown.hpp"

#include <cmath>

#include "online/master_calls.hpp"
#include "platform/core/core.hpp"
#include "platform/net/net_session.hpp"
#include "platform/net/network_view.hpp"

namespace tarmac {

void KVRTesselCountdown::describe(FieldList<KVRTesselCountdown>& f) {
    f.field<&KVRTesselCountdown::Countdown>("Countdown");
    f.field<&KVRTesselCountdown::startTime>("startTime");
    f.field<&KVRTesselCountdown::b_InitStartTime>("b_InitStartTime");
}

void KVRTesselCountdown::Start() {
    auto* view = get<net::NetworkView>();
    if (!view) return;
    view->onCall("InitStartTime", [this](const net::event::Call& call) {
        if (!fromMaster(*this, call) || call.arguments.empty()) return;
        InitStartTime(call.arguments[0].asFloat());
    });
}

void KVRTesselCountdown::F_InitStartTime() {
    auto* session = engine().service<net::NetSession>();
    auto* view = get<net::NetworkView>();
    if (!session || !view || !session->client().isMasterClient()) return;
    view->rpc("InitStartTime", net::CallTarget::All, {static_cast<float>(session->client().time())});
}

void KVRTesselCountdown::InitStartTime(float fStartTime) {
    startTime = fStartTime;
    b_InitStartTime = true;
}

std::string KVRTesselCountdown::returnTesselCountdown() {
    if (!b_InitStartTime) return kUnknown;
    auto* session = engine().service<net::NetSession>();
    if (!session) return kUnknown;
    const double now = session->client().time();
    // A stored start of exactly zero counts as unset and becomes the present moment, so the count
    // then begins at the full Countdown.
    if (startTime == 0.0f) startTime = static_cast<float>(now);
    // Whole seconds, halves away from zero; a count just past zero reads "0", never "-0".
    const double left = static_cast<double>(Countdown) - (now - static_cast<double>(startTime));
    // With Countdown 4, a start at 100 and the clock at 101.4, 2.6 seconds are left and the text
    // is "3".
    return std::to_string(std::lround(left));
}

}  // namespace tarmac
