#pragma once
// The frame counter players can switch on: frames per second and frame time, averaged over
// about half a second, drawn by the renderer in the top-right corner of the screen on top of
// everything. It draws its text with a small built-in pixel font, so it needs no font files
// and shows even where the interface has none.
#include <string>

#include "platform/render/frame_plan.hpp"
#include "platform/ui/draw_list.hpp"

namespace tarmac::render {

class FrameCounter {
public:
    bool shown = false;

    // One more frame that took `seconds` of wall time.
    void addFrame(double seconds);
    // Over the last finished half second (or what there is before the first one ends).
    double framesPerSecond() const;
    double frameMilliseconds() const;
    // "60 FPS 16.7 ms"; empty before any frame.
    std::string text() const;
    // Adds the counter's quads (a dark panel, then the lit pixels of its text) to `out`.
    void draw(ui::DrawList& out, TargetSize screen) const;

    static constexpr double kWindowSeconds = 0.5;
    static constexpr float kPixel = 3;  // screen pixels per font pixel

private:
    double windowSeconds_ = 0;
    int windowFrames_ = 0;
    double shownSeconds_ = 0;
    int shownFrames_ = 0;
};

}  // namespace tarmac::render
