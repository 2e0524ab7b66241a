#pragma once
// The numbers of the command line: whole decimal numbers within a range, refused with the
// range when they are outside it (rather than wrapped into it by a narrowing conversion).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarmac::app {

// `text` read as a whole number from `lo` to `hi`: decimal digits only (no sign, no spaces).
std::optional<std::uint64_t> wholeNumber(std::string_view text, std::uint64_t lo, std::uint64_t hi);

// `option` needs a whole number from `lo` to `hi`, got "`text`".
std::string rangeMessage(std::string_view option, std::uint64_t lo, std::uint64_t hi, std::string_view text);

// The value `text` of option `option` as a whole number from `lo` to `hi` in `out` (0 when it is
// not one); false, with `error` set to the range message, when it is not.
bool readNumberOption(std::string_view option, const std::string* text, std::uint64_t lo, std::uint64_t hi,
                      std::uint64_t& out, std::string& error);

// The value after option `args[i]`, moving `i` onto it; nullptr, with `error` set to
// "OPTION needs a value", when the command line ends there.
const std::string* optionValue(const std::vector<std::string>& args, std::size_t& i, std::string& error);

}  // namespace tarmac::app
