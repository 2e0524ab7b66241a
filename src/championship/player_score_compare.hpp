#pragma once
// One entry of a score list: a name, a score text, an extra column text and the integer the
// list is ordered by (a time in milliseconds for the leaderboard, points online). Lists sort
// ascending by `total`.
#include <string>
#include <vector>

namespace tarmac {

class PlayerScoreCompare {
public:
    PlayerScoreCompare() = default;
    PlayerScoreCompare(std::string newName, std::string newScore, std::string new_loop, int newtotal)
        : name(std::move(newName)), score(std::move(newScore)), _loop(std::move(new_loop)), total(newtotal) {}

    std::string name;
    std::string score;
    std::string _loop;
    int total = 0;

    // Negative when this entry comes first: this total minus the other's (saturated to the
    // int range), or 1 when there is no other entry.
    int CompareTo(const PlayerScoreCompare* other) const;

    friend bool operator==(const PlayerScoreCompare&, const PlayerScoreCompare&) = default;
};

// Sorts ascending by CompareTo; entries with equal totals keep their order.
void sortScores(std::vector<PlayerScoreCompare>& entries);

}  // namespace tarmac
