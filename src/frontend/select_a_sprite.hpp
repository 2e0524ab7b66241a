#pragma once
// Two pictures for a button: SpriteON while it is selected or pointed at, SpriteOFF otherwise.
// Interface events call F_Sprite_ON and F_Sprite_OFF.
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/sprite.hpp"

namespace tarmac {

namespace ui {
class Image;
}

class SelectASprite : public Component {
    TARMAC_COMPONENT(SelectASprite)

    std::shared_ptr<const ui::Sprite> SpriteOFF;
    std::shared_ptr<const ui::Sprite> SpriteON;
    // The element's picture holder, taken at creation.
    Ref<ui::Image> sr;

    static void describe(FieldList<SelectASprite>& f);
    static void describeMethods(MethodList<SelectASprite>& m);

    // Takes the element's picture; its current sprite is the "off" one unless SpriteOFF is set.
    void Awake() override;

    void F_Sprite_ON();
    void F_Sprite_OFF();
};

}  // namespace tarmac
