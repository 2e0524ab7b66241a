#pragma once
// The race countdown's clock online, on "GM_Tessel": the master announces the service time at
// which its countdown began ("InitStartTime"), and every client counts `Countdown` seconds
// from it on the shared service clock, so all clients release their cars together. A client
// that hears the start time late joins the count part-way.
#include <string>

#include "platform/core/component.hpp"

namespace tarmac {

class KVRTesselCountdown : public Component {
    TARMAC_COMPONENT(KVRTesselCountdown)

    float Countdown = 4;  // seconds
    // Service time of the countdown's start; known once b_InitStartTime is set.
    float startTime = 0;
    bool b_InitStartTime = false;

    static void describe(FieldList<KVRTesselCountdown>& f);

    void Start() override;

    // The master tells every client (itself too) the service time as the start time.
    void F_InitStartTime();
    void InitStartTime(float fStartTime);
    // The whole seconds left as text ("100" while the start time is unknown).
    std::string returnTesselCountdown();

    // What the count shows before the start time is known: more than any real count.
    static constexpr const char* kUnknown = "100";
};

}  // namespace tarmac
