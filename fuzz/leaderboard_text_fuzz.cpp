// A track's stored leaderboard text on any text, as a damaged store or a hand edit may leave
// it: reading never fails, every record read has decimal times, and a record written after
// it, as a finished time trial writes one, is read back as the last record, with its name
// and time. The input is the stored text, then a line with the new record's name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "championship/leaderboard_text.hpp"
#include "fuzz_check.hpp"

namespace {

bool decimal(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarmac;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.rfind('\n');
    const std::string_view stored = split == std::string_view::npos ? input : input.substr(0, split);
    const std::string_view name = split == std::string_view::npos ? std::string_view("AAA") : input.substr(split + 1);

    const LeaderboardRead read = readLeaderboard(stored);
    for (const PlayerScoreCompare& entry : read.entries) {
        TARMAC_FUZZ_CHECK(decimal(entry.score), "a record's time is a decimal number");
        TARMAC_FUZZ_CHECK(entry.total >= 0, "a record's sort key is a time");
    }

    // The new record, appended as the leaderboard writes it after a time trial.
    const int milliseconds = static_cast<int>(size * 7919 % 3600000);  // within an hour, 0 too
    std::string value(stored);
    if (!value.empty() && value.back() != ',') value += ',';
    value += leaderboardRecord(name, milliseconds);
    const LeaderboardRead after = readLeaderboard(value);
    TARMAC_FUZZ_CHECK(!after.entries.empty(), "the new record is read");
    const PlayerScoreCompare& last = after.entries.back();
    std::string cleanName(name);
    std::erase(cleanName, ',');
    if (cleanName.empty()) cleanName = "-";
    TARMAC_FUZZ_CHECK(last.name == cleanName, "the new record keeps its name");
    TARMAC_FUZZ_CHECK(last.score == std::to_string(milliseconds) && last.total == milliseconds,
                      "the new record keeps its time");
    TARMAC_FUZZ_CHECK(after.entries.size() >= read.entries.size(), "no record is lost by a new one");

    // A whole text written from the records read is sound and reads back the same records.
    std::vector<std::string> names;
    std::vector<int> times;
    for (const PlayerScoreCompare& entry : read.entries) {
        names.push_back(entry.name);
        times.push_back(entry.total);
    }
    const LeaderboardRead rewritten = readLeaderboard(leaderboardText(names, times));
    TARMAC_FUZZ_CHECK(!rewritten.damaged(), "a written text is sound");
    TARMAC_FUZZ_CHECK(rewritten.entries.size() == read.entries.size(), "a written text keeps every record");
    for (std::size_t i = 0; i < rewritten.entries.size() && i < read.entries.size(); ++i) {
        const std::string& was = read.entries[i].name;
        TARMAC_FUZZ_CHECK(rewritten.entries[i].name == (was.empty() ? "-" : was), "a written record keeps its name");
        TARMAC_FUZZ_CHECK(rewritten.entries[i].total == read.entries[i].total, "a written record keeps its time");
    }
    return 0;
}
