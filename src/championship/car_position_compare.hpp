#pragma once
// One entry of the championship standings: a car index and its points so far. Entries order
// ascending by total; the standings are that order reversed.
#include <vector>

namespace tarmac {

class carPositionCompare {
public:
    carPositionCompare() = default;
    carPositionCompare(int newCar, int newTotal) : car(newCar), total(newTotal) {}

    int car = 0;
    int total = 0;

    // This total minus the other's (saturated to the int range), or 1 when there is no other.
    int CompareTo(const carPositionCompare* other) const;
};

// The standings of these totals (one per car index): the entries sorted ascending by total
// with a stable sort, then reversed, so that the leader comes first and of cars level on
// points the higher car index comes first.
std::vector<carPositionCompare> standingsOf(const std::vector<int>& totals);

}  // namespace tarmac
