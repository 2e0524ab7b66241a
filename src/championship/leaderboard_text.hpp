#pragma once
// The stored form of a track's time-trial leaderboard (key: scene name + "_Lead"): records
// of four fields, each field followed by ",": name, time in milliseconds, an empty extra
// column, the time again (the sort key). Records are appended in validation order:
//
//   AAA,60000,,60000,BOB,90000,,90000,
//
// Reading never fails. A text in that form reads record by record. A damaged text (an
// incomplete record, a time that is no decimal number, fields lost or added by hand) is
// read as far as it can be: records are recognised by the same decimal time twice around an
// empty extra column (the only form the writers produce), from the end of the text, where
// new runs are appended; the fields between them that fit no record are skipped.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "championship/player_score_compare.hpp"

namespace tarmac {

struct LeaderboardRead {
    // In stored order; score is the time field, total the sort key.
    std::vector<PlayerScoreCompare> entries;
    // Fields that belonged to no readable record (0 for a sound text).
    std::size_t skippedFields = 0;
    bool damaged() const { return skippedFields > 0; }
};

LeaderboardRead readLeaderboard(std::string_view text);

// One record: name + "," + ms + "," + "," + ms + ",". Commas would break the record, so
// they are left out of the name; a name left empty that way is written "-". A negative time
// is written as 0.
std::string leaderboardRecord(std::string_view name, int milliseconds);

// A whole list of records, in the given order (the designers' default entries).
std::string leaderboardText(const std::vector<std::string>& names, const std::vector<int>& milliseconds);

}  // namespace tarmac
