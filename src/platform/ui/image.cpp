/*
 * Draws a sprite or a render texture as one quad tinted by the graphic's colour.
 */
#include "platform/ui/image.hpp"

namespace tarmac::ui {

void Image::describe(FieldList<Image>& f) {
    describeGraphic(f);
    f.field<&Image::sprite>("sprite");
    f.field<&Image::preserveAspect>("preserveAspect");
}

UiRect Image::pictureRect(const UiRect& rect) const {
    if (!preserveAspect || !sprite || sprite->size.x <= 0 || sprite->size.y <= 0) return rect;
    const float w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
    if (w <= 0 || h <= 0) return rect;
    const float spriteAspect = sprite->size.x / sprite->size.y;
    UiRect r = rect;
    // The pivot sits at the local origin: it keeps its fraction of the shrunk side.
    const float px = -rect.x0 / w, py = -rect.y0 / h;
    // The rectangle is wider than the sprite, so the width shrinks. A square sprite in a 200 x 100
    // rectangle with a centred pivot gets a width of 100, from x = -50 to 50.
    if (w / h > spriteAspect) {
        const float nw = h * spriteAspect;
        r.x0 = -px * nw;
        r.x1 = r.x0 + nw;
    } else {
        const float nh = w / spriteAspect;
        r.y0 = -py * nh;
        r.y1 = r.y0 + nh;
    }
    return r;
}

void Image::populate(GraphicBuild& build) {
    UiTexture texture;
    UiRect uv{0, 0, 1, 1};
    // Without a sprite image the texture keeps its defaults, and the quad is a plain rectangle.
    if (sprite && sprite->image) {
        texture.image = sprite->image;
        uv = sprite->uv;
    }
    addQuad(build, pictureRect(build.rect), uv, drawColor(build.alpha), std::move(texture));
}

void RawImage::describe(FieldList<RawImage>& f) {
    describeGraphic(f);
    f.field<&RawImage::renderTextureId>("renderTextureId");
    f.field<&RawImage::uvRect>("uvRect");
}

void RawImage::populate(GraphicBuild& build) {
    UiTexture texture;
    texture.renderTextureId = renderTextureId;
    // uvRect holds a corner and a size, while UiRect holds two corners.
    const UiRect uv{uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w};
    addQuad(build, build.rect, uv, drawColor(build.alpha), std::move(texture));
}

}  // namespace tarmac::ui
