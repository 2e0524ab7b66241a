/*
 * Averages frame times over windows of at least kWindowSeconds and draws the result as small quads
 * in the top right corner. addFrame gathers a running window and copies its totals to the shown
 * ones when it is full; the figures and the text read only the shown totals, so they hold still
 * between windows.
 */
#include "platform/render/frame_counter.hpp"

#include <array>
#include <cmath>
#include <cstdio>

namespace tarmac::render {
namespace {

// 3x5 glyphs, a row of three bits per line, top row first.
struct Glyph {
    char c;
    std::array<std::uint8_t, 5> rows;
};
constexpr std::array<Glyph, 16> kGlyphs{{
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'.', {0, 0, 0, 0, 2}}, {'F', {7, 4, 6, 4, 4}},
    {'P', {7, 5, 7, 4, 4}}, {'S', {7, 4, 7, 1, 7}}, {'m', {0, 0, 7, 7, 5}}, {'s', {0, 3, 6, 1, 6}},
}};

const Glyph* glyphFor(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;  // a space, or nothing the font has: left blank
}

}  // namespace

void FrameCounter::addFrame(double seconds) {
    // A NaN in the sum would make every later comparison with kWindowSeconds false, and the window
    // would never close.
    if (!(seconds >= 0) || !std::isfinite(seconds)) return;
    windowSeconds_ += seconds;
    ++windowFrames_;
    // The first frame is shown at once, so there is a figure before a window has filled; that
    // frame still counts in the running window.
    if (windowSeconds_ >= kWindowSeconds || shownFrames_ == 0) {
        shownSeconds_ = windowSeconds_;
        shownFrames_ = windowFrames_;
    }
    if (windowSeconds_ >= kWindowSeconds) {
        windowSeconds_ = 0;
        windowFrames_ = 0;
    }
}

double FrameCounter::framesPerSecond() const {
    return shownSeconds_ > 0 ? static_cast<double>(shownFrames_) / shownSeconds_ : 0.0;
}

double FrameCounter::frameMilliseconds() const {
    return shownFrames_ > 0 ? shownSeconds_ * 1e3 / static_cast<double>(shownFrames_) : 0.0;
}

std::string FrameCounter::text() const {
    if (shownFrames_ == 0) return {};
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.0f FPS %.1f ms", std::min(framesPerSecond(), 9999.0),
                  std::min(frameMilliseconds(), 9999.9));
    return buf;
}

void FrameCounter::draw(ui::DrawList& out, TargetSize screen) const {
    const std::string t = text();
    if (t.empty()) return;
    // Above the interface's corner buttons, which start some 20 pixels down.
    constexpr float advance = 4 * kPixel, margin = 1, pad = 2;
    // A character takes three cells and a gap, and the last gap is dropped: the 14 characters of
    // "60 FPS 16.7 ms" span 14 * 4 - 1 = 55 cells, plus the padding.
    const float width = static_cast<float>(t.size()) * advance - kPixel + 2 * pad;
    const float height = 5 * kPixel + 2 * pad;
    const float x0 = static_cast<float>(screen.width) - margin - width, y0 = margin;
    ui::UiQuad panel;
    panel.rect = {x0, y0, x0 + width, y0 + height};
    panel.color = {0, 0, 0, 0.6f};
    out.quads.push_back(panel);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const Glyph* g = glyphFor(t[i]);
        if (!g) continue;
        const float gx = x0 + pad + static_cast<float>(i) * advance;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col) {
                // Bit 4 is the left column: a row of 6 (binary 110) lights columns 0 and 1.
                if (!(g->rows[static_cast<std::size_t>(row)] & (4 >> col))) continue;
                ui::UiQuad q;
                const float px = gx + static_cast<float>(col) * kPixel, py = y0 + pad + static_cast<float>(row) * kPixel;
                q.rect = {px, py, px + kPixel, py + kPixel};
                q.color = {1, 1, 0.6f, 1};
                out.quads.push_back(q);
            }
    }
}

}  // namespace tarmac::render
