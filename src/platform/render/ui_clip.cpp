/*
 * Cuts an interface quad to its clip rectangle and moves the texture coordinates in proportion, so
 * what stays visible shows the same piece of the picture as before the cut.
 */
#include "platform/render/ui_clip.hpp"

#include <algorithm>
#include <utility>

namespace tarmac::render {

bool clipQuad(const ui::UiQuad& quad, ui::UiRect& rect, ui::UiRect& uv) {
    rect = quad.rect;
    uv = quad.uv;
    // Corners given the other way round are put in order, their texture corners with them.
    if (rect.x1 < rect.x0) {
        std::swap(rect.x0, rect.x1);
        std::swap(uv.x0, uv.x1);
    }
    if (rect.y1 < rect.y0) {
        std::swap(rect.y0, rect.y1);
        std::swap(uv.y0, uv.y1);
    }
    const float w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
    // Written as !(w > 0) so that a NaN size is rejected along with zero.
    if (!(w > 0) || !(h > 0)) return false;
    const ui::UiRect& c = quad.clip;
    const float x0 = std::max(rect.x0, std::min(c.x0, c.x1)), x1 = std::min(rect.x1, std::max(c.x0, c.x1));
    const float y0 = std::max(rect.y0, std::min(c.y0, c.y1)), y1 = std::min(rect.y1, std::max(c.y0, c.y1));
    if (!(x1 > x0) || !(y1 > y0)) return false;
    const float du = uv.x1 - uv.x0, dv = uv.y1 - uv.y0;
    const ui::UiRect cut{x0, y0, x1, y1};
    // Must run before `rect` is replaced, because it measures from the uncut edges: x 0..10 cut to
    // 5..10 turns u 0..1 into 0.5..1.
    uv = {uv.x0 + du * (x0 - rect.x0) / w, uv.y0 + dv * (y0 - rect.y0) / h, uv.x0 + du * (x1 - rect.x0) / w,
          uv.y0 + dv * (y1 - rect.y0) / h};
    rect = cut;
    return true;
}

}  // namespace tarmac::render
