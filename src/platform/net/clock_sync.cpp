/*
 * Keeps the latest samples in a ring and answers with the offset of the quickest round trip among
 * them.
 */
#include "platform/net/clock_sync.hpp"

#include <algorithm>

namespace tarmac::net {

void ClockSync::sample(double sentMs, double serverMs, double receivedMs) {
    if (receivedMs < sentMs) return;
    const double roundTrip = receivedMs - sentMs;
    // Assumes the server stamped halfway through the trip: sent 100, stamped 1050, received 140
    // gives a round trip of 40 and an offset of 1050 + 20 - 140 = 930.
    samples_[next_] = {serverMs + roundTrip / 2 - receivedMs, roundTrip};
    next_ = (next_ + 1) % kKept;
    count_ = std::min(count_ + 1, kKept);
}

double ClockSync::offsetMs() const {
    if (count_ == 0) return provisional_;
    const auto best = std::min_element(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(count_),
                                       [](const Sample& a, const Sample& b) { return a.roundTrip < b.roundTrip; });
    return best->offset;
}

double ClockSync::roundTripMs() const {
    if (count_ == 0) return 0;
    double best = samples_[0].roundTrip;
    for (std::size_t i = 1; i < count_; ++i) best = std::min(best, samples_[i].roundTrip);
    return best;
}

}  // namespace tarmac::net
