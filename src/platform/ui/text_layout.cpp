/*
 * Turns styled characters into positioned glyphs by measuring, breaking into lines and then
 * aligning. Each attempt at a font size measures the advances, sums them into prefix widths and
 * breaks lines from those sums, so the width of any run is one subtraction. Best fit repeats such
 * attempts to pick a size, and the chosen size is laid out once more for the final placement.
 * Measuring happens at a whole pixel size, but the results are divided by the canvas scale, so
 * everything after it works in local units.
 */
#include "platform/ui/text_layout.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarmac::ui {

namespace {

// Tolerance in local units for width and height tests, so that rounding in the summed advances
// does not reject text that fits exactly.
constexpr float kFitSlack = 0.01f;

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0; }

struct Line {
    std::size_t begin, end;  // characters, end exclusive
};

struct Metrics {
    std::vector<float> advance;  // per character, local units
    float lineHeight = 0, ascent = 0;
    int pixelSize = 0;
};

Metrics measure(std::span<const StyledChar> chars, int fontSize, FontLibrary& fonts, float unitsToPixels) {
    Metrics m;
    const float scale = unitsToPixels > 0 ? unitsToPixels : 1.0f;
    // Rounded to a whole pixel size of at least 1: font size 14 at scale 1.3 gives 18, and the
    // metrics at 18 are divided by 1.3 again.
    m.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    const float px = static_cast<float>(m.pixelSize);
    const FontFace* regular = fonts.face(FontStyle::Normal);
    if (!regular) return m;
    m.lineHeight = regular->lineHeight(px) / scale;
    m.ascent = regular->ascent(px) / scale;
    m.advance.resize(chars.size(), 0.0f);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const StyledChar& c = chars[i];
        // A newline keeps advance 0, so it adds nothing to the prefix sums.
        if (c.cp == U'\n') continue;
        const FontFace* face = fonts.face(c.style);
        m.advance[i] = face->advance(c.cp == U'\t' ? U' ' : c.cp, px) / scale;
        // A pair's kerning moves the right-hand glyph: it belongs to the advance of the glyph
        // before it (added to this glyph's own advance, it would move the next one instead:
        // "LTS" drew its S into the T by the L-T kerning).
        if (i > 0 && chars[i - 1].style == c.style && chars[i - 1].cp != U'\n')
            m.advance[i - 1] += face->kerning(chars[i - 1].cp, c.cp, px) / scale;
    }
    return m;
}

// Width of the characters [a, b). The prefix holds one entry more than there are characters, so b
// may equal the character count.
float span(const std::vector<float>& prefix, std::size_t a, std::size_t b) { return prefix[b] - prefix[a]; }

// Width of a line without its trailing spaces.
float visibleWidth(std::span<const StyledChar> chars, const std::vector<float>& prefix, Line l) {
    std::size_t end = l.end;
    while (end > l.begin && isSpace(chars[end - 1].cp)) --end;
    return span(prefix, l.begin, end);
}

std::vector<Line> breakLines(std::span<const StyledChar> chars, const std::vector<float>& prefix, bool wrap,
                             float width) {
    std::vector<Line> lines;
    std::size_t paragraph = 0;
    // Running one step past the end closes the last paragraph, so empty text still yields one
    // empty line and a trailing newline adds another.
    for (std::size_t i = 0; i <= chars.size(); ++i) {
        if (i < chars.size() && chars[i].cp != U'\n') continue;
        // One paragraph: [paragraph, i).
        std::size_t start = paragraph;
        std::size_t lastSpace = std::string::npos;
        for (std::size_t k = paragraph; wrap && k < i; ++k) {
            // A space never starts a new line itself, so spaces may hang over the right edge;
            // visibleWidth leaves them out.
            if (isSpace(chars[k].cp)) {
                lastSpace = k;
                continue;
            }
            // The k > start test keeps a character wider than the rectangle on a line of its own
            // instead of breaking before it endlessly.
            if (k > start && span(prefix, start, k + 1) > width + kFitSlack) {
                if (lastSpace != std::string::npos && lastSpace >= start) {
                    // The space broken at belongs to neither line. With advances of 10 and width
                    // 35, "aa bb" overflows at index 3 (40), giving the lines [0, 2) and [3, 5).
                    lines.push_back({start, lastSpace});
                    start = lastSpace + 1;
                } else {
                    lines.push_back({start, k});
                    start = k;
                }
                lastSpace = std::string::npos;
            }
        }
        lines.push_back({start, i});
        paragraph = i + 1;
    }
    return lines;
}

struct Attempt {
    Metrics metrics;
    std::vector<float> prefix;
    std::vector<Line> lines;
    float widest = 0;
};

Attempt attempt(std::span<const StyledChar> chars, int fontSize, const TextSettings& s, float width, FontLibrary& fonts,
                float unitsToPixels) {
    Attempt a;
    a.metrics = measure(chars, fontSize, fonts, unitsToPixels);
    a.prefix.assign(chars.size() + 1, 0.0f);
    for (std::size_t i = 0; i < a.metrics.advance.size(); ++i) a.prefix[i + 1] = a.prefix[i] + a.metrics.advance[i];
    a.lines = breakLines(chars, a.prefix, s.wrap, width);
    for (const Line& l : a.lines) a.widest = std::max(a.widest, visibleWidth(chars, a.prefix, l));
    return a;
}

// Spacing scales only the steps between lines, and the first line keeps its full height: 3 lines
// of 20 at spacing 1.5 take 20 + 2 * 30 = 80.
float blockHeight(int lines, float lineHeight, float spacing) {
    return lines <= 0 ? 0.0f : lineHeight + lineHeight * spacing * static_cast<float>(lines - 1);
}

bool fits(const Attempt& a, const TextSettings& s, float width, float height) {
    if (blockHeight(static_cast<int>(a.lines.size()), a.metrics.lineHeight, s.lineSpacing) > height + kFitSlack)
        return false;
    // Wrapped lines were already broken to the width, so only the height decides for them.
    return s.wrap || a.widest <= width + kFitSlack;
}

}  // namespace

TextLayout layoutText(std::span<const StyledChar> chars, const TextSettings& s, const UiRect& rect, FontLibrary& fonts,
                      float unitsToPixels) {
    TextLayout out;
    if (!fonts.face(FontStyle::Normal)) return out;
    const float width = std::max(0.0f, rect.x1 - rect.x0);
    const float height = std::max(0.0f, rect.y1 - rect.y0);

    int size = std::max(0, s.fontSize);
    Attempt a;
    if (s.bestFit) {
        // The largest size that fits, by bisection; the smallest when none does.
        int lo = std::max(1, std::min(s.minSize, s.maxSize)), hi = std::max(lo, s.maxSize);
        size = lo;
        // Bisection relies on every size below a fitting one fitting too. The default range 10..40
        // tries 25 first and needs at most five attempts.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fits(attempt(chars, mid, s, width, fonts, unitsToPixels), s, width, height)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    // Without best fit, a font size of zero or less shows nothing; measure would otherwise raise
    // it to one pixel.
    if (size == 0) return out;
    // Laid out again because the last size tried by the search need not be the one chosen.
    a = attempt(chars, size, s, width, fonts, unitsToPixels);
    out.fontSize = size;
    out.pixelSize = a.metrics.pixelSize;
    out.lineHeight = a.metrics.lineHeight;

    const float step = a.metrics.lineHeight * s.lineSpacing;
    int shown = static_cast<int>(a.lines.size());
    // Even the first line goes when the rectangle is too low for it. With line height 20, spacing
    // 1 and height 50, three lines need 60, so two remain.
    if (s.truncate)
        while (shown > 0 && blockHeight(shown, a.metrics.lineHeight, s.lineSpacing) > height + kFitSlack) --shown;
    out.lineCount = shown;
    // Counts every line, including truncated ones, as broken at the current width.
    out.preferredSize = {0, blockHeight(static_cast<int>(a.lines.size()), a.metrics.lineHeight, s.lineSpacing)};
    {
        // Preferred width: the widest paragraph, unwrapped.
        std::size_t start = 0;
        for (std::size_t i = 0; i <= chars.size(); ++i)
            if (i == chars.size() || chars[i].cp == U'\n') {
                out.preferredSize.x = std::max(out.preferredSize.x, visibleWidth(chars, a.prefix, {start, i}));
                start = i + 1;
            }
    }

    const float block = blockHeight(shown, a.metrics.lineHeight, s.lineSpacing);
    const float v = verticalPlace(s.alignment);  // 1 top, 0 bottom
    // Only the shown lines are aligned. With height 100 and a block of 40, centring puts the top
    // at y0 + 70. A block taller than the rectangle makes the difference negative, so top
    // alignment spills downwards and bottom alignment upwards.
    const float top = rect.y0 + block + (height - block) * v;
    const float h = horizontalPlace(s.alignment);
    for (int li = 0; li < shown; ++li) {
        const Line& l = a.lines[static_cast<std::size_t>(li)];
        const float lineWidth = visibleWidth(chars, a.prefix, l);
        // Leaving trailing spaces out of the width keeps them from shifting centred or
        // right-aligned lines.
        float x = rect.x0 + (width - lineWidth) * h;
        const float baseline = top - a.metrics.ascent - step * static_cast<float>(li);
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const StyledChar& c = chars[i];
            if (!isSpace(c.cp) && c.cp != U'\n')
                out.glyphs.push_back(PlacedGlyph{c.cp, c.style, c.color, {x, baseline}});
            // Spaces place no glyph but still move the pen.
            x += a.metrics.advance[i];
        }
    }
    return out;
}

}  // namespace tarmac::ui
