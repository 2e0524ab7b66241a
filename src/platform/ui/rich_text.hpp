#pragma once
// Rich-text markup of interface texts: <color=#RRGGBBAA>...</color> (also #RRGGBB and a few
// colour names), <b>...</b> and <i>...</i>, nested in any depth. A tag that is malformed,
// unknown, unclosed or closed out of order is shown literally, as plain characters.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/ui/font.hpp"

namespace tarmac::ui {

struct StyledChar {
    char32_t cp = 0;
    Color color{1, 1, 1, 1};
    FontStyle style = FontStyle::Normal;
};

// The characters of `text` with their colour and style. Without `richText` every character
// is literal.
std::vector<StyledChar> parseRichText(std::string_view text, Color baseColor, FontStyle baseStyle, bool richText);

// "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "white", ...); empty when malformed.
std::optional<Color> parseColour(std::string_view value);

}  // namespace tarmac::ui
