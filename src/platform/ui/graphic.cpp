#include "platform/ui/graphic.hpp"

#include <utility>

namespace tarmac::ui {

Color Graphic::drawColor(float groupAlpha) const {
    Color c = color * tint_;
    c.w *= groupAlpha;
    return c;
}

void Graphic::populate(GraphicBuild&) {}

}  // namespace tarmac::ui

namespace tarmac::ui {

void addQuad(GraphicBuild& build, const UiRect& local, UiRect uv, Color color, UiTexture texture) {
    if (color.w <= 0.0f) return;
    UiQuad q;
    q.rect = mapRect(build.map, local);
    if (q.rect.x1 <= q.rect.x0 || q.rect.y1 <= q.rect.y0) return;
    // The screen's y runs down: an upright element has a negative y scale. A mirrored
    // element shows its picture mirrored.
    if (build.map.scale.x < 0) std::swap(uv.x0, uv.x1);
    if (build.map.scale.y > 0) std::swap(uv.y0, uv.y1);
    q.uv = uv;
    q.color = color;
    q.texture = std::move(texture);
    q.clip = build.clip;
    build.out.quads.push_back(std::move(q));
}

}  // namespace tarmac::ui
