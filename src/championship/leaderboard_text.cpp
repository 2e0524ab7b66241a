#include "championship/leaderboard_text.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

namespace tarmac {

namespace {

constexpr std::size_t kFieldsPerRecord = 4;

std::vector<std::string_view> splitAtCommas(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

// A time field: decimal digits only, within the int range.
std::optional<int> parseTime(std::string_view field) {
    if (field.empty() || !std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc{} || end != field.data() + field.size()) return std::nullopt;
    return value;
}

// The record of the four fields from p[i]. Strict: only in the form the writers produce, an
// empty extra column between the same time twice.
std::optional<PlayerScoreCompare> recordAt(const std::vector<std::string_view>& p, std::size_t i, bool strict) {
    if (i + 3 >= p.size()) return std::nullopt;
    const auto time = parseTime(p[i + 1]);
    const auto key = parseTime(p[i + 3]);
    if (!time || !key) return std::nullopt;
    if (strict && (!p[i + 2].empty() || *time != *key)) return std::nullopt;
    return PlayerScoreCompare(std::string(p[i]), std::string(p[i + 1]), std::string(p[i + 2]), *key);
}

// The text as written: whole records only, each field closed by its comma.
std::optional<std::vector<PlayerScoreCompare>> readSound(const std::vector<std::string_view>& p) {
    const std::size_t fields = p.size() - 1;  // the piece after the last comma closes nothing
    if (!p.back().empty() || fields % kFieldsPerRecord != 0) return std::nullopt;
    std::vector<PlayerScoreCompare> entries;
    for (std::size_t i = 0; i < fields; i += kFieldsPerRecord) {
        auto entry = recordAt(p, i, false);
        if (!entry) return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace

LeaderboardRead readLeaderboard(std::string_view text) {
    LeaderboardRead read;
    if (text.empty()) return read;
    const auto pieces = splitAtCommas(text);
    if (auto sound = readSound(pieces)) {
        read.entries = std::move(*sound);
        return read;
    }
    // Damaged: take every record that can be recognised, from the end, moving one field back
    // after a miss. Runs are appended as whole records, so the records behind the damage are
    // sound and are found first: the fields of a broken record are never read into a newer
    // one (a name typed in digits would otherwise pass for the broken record's lost time).
    std::size_t end = pieces.size();  // the fields before `end` are still to be read
    // The empty piece after a final comma is no field.
    if (pieces.back().empty()) --end;
    while (end > 0) {
        if (end >= kFieldsPerRecord) {
            if (auto entry = recordAt(pieces, end - kFieldsPerRecord, true)) {
                read.entries.push_back(std::move(*entry));
                end -= kFieldsPerRecord;
                continue;
            }
        }
        ++read.skippedFields;
        --end;
    }
    std::reverse(read.entries.begin(), read.entries.end());
    return read;
}

std::string leaderboardRecord(std::string_view name, int milliseconds) {
    std::string cleanName(name);
    std::erase(cleanName, ',');
    if (cleanName.empty()) cleanName.assign(1, '-');
    // A negative time would not read back as a time.
    const std::string time = std::to_string(std::max(milliseconds, 0));
    std::string record;
    record.reserve(cleanName.size() + 2 * time.size() + kFieldsPerRecord);
    record.append(cleanName).append(",").append(time).append(",,").append(time).append(",");
    return record;
}

std::string leaderboardText(const std::vector<std::string>& names, const std::vector<int>& milliseconds) {
    std::string text;
    const std::size_t count = std::min(names.size(), milliseconds.size());
    for (std::size_t j = 0; j < count; ++j) text += leaderboardRecord(names[j], milliseconds[j]);
    return text;
}

}  // namespace tarmac
