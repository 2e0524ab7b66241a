/*
 * Reads command-line numbers strictly and words the messages for bad ones. wholeNumber does the
 * check, and readNumberOption adds the message.
 */
#include "app/whole_number.hpp"

#include <algorithm>
#include <charconv>

namespace tarmac::app {

std::optional<std::uint64_t> wholeNumber(std::string_view text, std::uint64_t lo, std::uint64_t hi) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for 64 bits comes back as an error from from_chars, so it is refused
    // instead of wrapping. Leading zeros pass: "007" is 7.
    if (error != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return std::nullopt;
    return value;
}

std::string rangeMessage(std::string_view option, std::uint64_t lo, std::uint64_t hi, std::string_view text) {
    return std::string(option) + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
           ", got \"" + std::string(text) + "\"";
}

bool readNumberOption(std::string_view option, const std::string* text, std::uint64_t lo, std::uint64_t hi,
                      std::uint64_t& out, std::string& error) {
    // Both `out` and `error` are left as they were in this case.
    if (!text) return false;  // the missing value is reported by the caller
    const auto n = wholeNumber(*text, lo, hi);
    if (!n) error = rangeMessage(option, lo, hi, *text);
    out = n.value_or(0);
    return n.has_value();
}

// `i` moves only on success: with {"--laps", "3"} and i = 0 it returns "3" and leaves i = 1. The
// pointer is into `args`, which must outlive it unchanged.
const std::string* optionValue(const std::vector<std::string>& args, std::size_t& i, std::string& error) {
    if (i + 1 >= args.size()) {
        error = args[i] + " needs a value";
        return nullptr;
    }
    return &args[++i];
}

}  // namespace tarmac::app
