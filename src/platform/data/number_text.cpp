/*
 * Formats numbers for messages, either as the shortest round-trip text or by adding digits until
 * the text falls on the right side of a bound.
 */
#include "platform/data/number_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tarmac {
namespace {

// `significant` digits, written without an exponent and without trailing zeros.
std::string withDigits(double value, int significant) {
    const int magnitude = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // For 0.0123 at 2 digits the magnitude is -2, and 3 decimals give "0.012". For 1234 the clamp
    // gives 0 decimals, so the whole part is written in full.
    const int decimals = std::clamp(significant - 1 - magnitude, 0, 17);
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string text = buf;
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

}  // namespace

std::string numberText(float value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string numberTextAgainst(double value, double bound) {
    if (!std::isfinite(value) || !std::isfinite(bound) || value == bound) return numberText(static_cast<float>(value));
    const bool below = value < bound;
    // 1.996 against 2 gives "2" at two and three digits, which is not below 2, then "1.996" at
    // four.
    for (int digits = 2; digits < 17; ++digits) {
        const std::string text = withDigits(value, digits);
        const double shown = std::strtod(text.c_str(), nullptr);
        if (below ? shown < bound : shown > bound) return text;
    }
    return numberText(static_cast<float>(value));
}

}  // namespace tarmac
