#pragma once
// A picture element: its sprite tinted by its colour, or a plain rectangle of that colour.
#include <memory>

#include "platform/ui/graphic.hpp"
#include "platform/ui/sprite.hpp"

namespace tarmac::ui {

class Image : public Graphic {
    TARMAC_COMPONENT(Image)

    std::shared_ptr<const Sprite> sprite;
    // Shrinks the picture inside the rectangle to keep the sprite's aspect ratio, placed
    // by the pivot.
    bool preserveAspect = false;

    static void describe(FieldList<Image>& f);
    void populate(GraphicBuild& build) override;
    // The rectangle the picture covers inside `rect` (local units).
    UiRect pictureRect(const UiRect& rect) const;
};

// A picture of a camera's render texture.
class RawImage : public Graphic {
    TARMAC_COMPONENT(RawImage)

    int renderTextureId = -1;  // none: a plain rectangle of the colour
    Vec4 uvRect{0, 0, 1, 1};   // x, y, width, height in texture coordinates

    static void describe(FieldList<RawImage>& f);
    void populate(GraphicBuild& build) override;
};

}  // namespace tarmac::ui
