#pragma once
// The client's estimate of the server's clock. Each round trip gives the server's time at a
// point between sending and receiving; the sample with the shortest round trip among the
// recent ones bounds the error best (half its round trip), so that one is used.
#include <array>
#include <cstddef>
#include <cstdint>

namespace tarmac::net {

class ClockSync {
public:
    // A reply: the client sent at `sentMs` (own clock), the server stamped `serverMs`, the
    // reply came back at `receivedMs`.
    void sample(double sentMs, double serverMs, double receivedMs);
    // A server time without its round trip (the welcome): used only until the first sample.
    void provisional(double serverMs, double clientMs) { provisional_ = serverMs - clientMs; }
    bool synced() const { return count_ > 0; }
    // Server time for a client time; before any sample, by the provisional offset (0 if none).
    double serverMs(double clientMs) const { return clientMs + offsetMs(); }
    double offsetMs() const;
    double roundTripMs() const;

private:
    struct Sample {
        double offset = 0;
        double roundTrip = 0;
    };
    static constexpr std::size_t kKept = 8;
    std::array<Sample, kKept> samples_{};
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    double provisional_ = 0;
};

}  // namespace tarmac::net
