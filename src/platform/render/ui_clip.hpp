#pragma once
// Cutting interface quads to their clip rectangles.
#include "platform/ui/draw_list.hpp"

namespace tarmac::render {

// The quad's rectangle cut to its clip rectangle, with the texture coordinates following the
// cut; false when nothing is left. Corners given the other way round are put in order.
bool clipQuad(const ui::UiQuad& quad, ui::UiRect& rect, ui::UiRect& uv);

}  // namespace tarmac::render
