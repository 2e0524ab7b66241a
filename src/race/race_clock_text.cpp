/*
 * Turns a time in seconds into display text by splitting it into minutes, seconds and
 * milliseconds.
 */
#include "race/race_clock_text.hpp"

#include <cmath>

#include <fmt/format.h>

namespace tarmac {

std::string raceClockText(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    // Far beyond any race; keeps the minute count inside the integer range.
    constexpr float kLongest = 1.0e12f;
    if (seconds > kLongest) seconds = kLongest;
    const auto minutes = static_cast<long long>(std::floor(seconds / 60.0f));
    const int wholeSeconds = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
    // Example: 125.5 s gives 2 minutes, 5 seconds and 125500 mod 1000 = 500, so the text is
    // 2:05:500.
    const int millis = static_cast<int>(std::floor(std::fmod(seconds * 1000.0f, 1000.0f)));
    if (minutes == 0) return fmt::format("{:02}:{:03}", wholeSeconds, millis);
    return fmt::format("{}:{:02}:{:03}", minutes, wholeSeconds, millis);
}

}  // namespace tarmac
