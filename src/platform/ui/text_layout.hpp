#pragma once
// Places the characters of a text in its rectangle: line breaks at newlines and, when
// wrapping, between words (a word longer than the line is cut between characters), the
// nine-way alignment, line spacing, truncation of lines that do not fit and best fit.
#include <span>
#include <vector>

#include "platform/ui/geometry.hpp"
#include "platform/ui/rich_text.hpp"

namespace tarmac::ui {

class FontLibrary;

struct TextSettings {
    int fontSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;      // break lines that are wider than the rectangle
    bool truncate = true;  // drop lines that do not fit in the rectangle's height
    bool bestFit = false;  // the largest size in minSize..maxSize at which the text fits
    int minSize = 10;
    int maxSize = 40;
};

struct PlacedGlyph {
    char32_t cp = 0;
    FontStyle style = FontStyle::Normal;
    Color color{1, 1, 1, 1};
    Vec2 pen{0, 0};  // left end of the glyph on its baseline, local units (y up)
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // spaces and line breaks are not placed
    int fontSize = 0;                 // the size used (differs from the setting with best fit)
    int pixelSize = 0;                // fontSize times the canvas scale: the atlas to draw from
    int lineCount = 0;                // lines shown
    float lineHeight = 0;             // local units
    Vec2 preferredSize{0, 0};         // widest unwrapped line, height of every line
};

// `rect` is the text's local rectangle; `unitsToPixels` the canvas scale.
TextLayout layoutText(std::span<const StyledChar> chars, const TextSettings& settings, const UiRect& rect,
                      FontLibrary& fonts, float unitsToPixels);

}  // namespace tarmac::ui
