/*
 * Swaps the sprite of one image between two stored pictures, after Awake has settled which image
 * to use and what its resting picture is.
 */
#include "frontend/select_a_sprite.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/ui/image.hpp"

namespace tarmac {

void SelectASprite::describe(FieldList<SelectASprite>& f) {
    f.field<&SelectASprite::SpriteOFF>("SpriteOFF");
    f.field<&SelectASprite::SpriteON>("SpriteON");
    f.field<&SelectASprite::sr>("sr");
}

void SelectASprite::describeMethods(MethodList<SelectASprite>& m) {
    m.method<&SelectASprite::F_Sprite_ON>("F_Sprite_ON");
    m.method<&SelectASprite::F_Sprite_OFF>("F_Sprite_OFF");
}

void SelectASprite::Awake() {
    // The object's own image takes precedence over one set in the scene data; this comes first
    // because the next line reads the sprite through sr.
    if (auto* own = get<ui::Image>()) sr = own;
    if (!SpriteOFF && sr) SpriteOFF = sr->sprite;
}

void SelectASprite::F_Sprite_ON() {
    if (SpriteON && sr) sr->sprite = SpriteON;
}

void SelectASprite::F_Sprite_OFF() {
    if (sr) sr->sprite = SpriteOFF;
}

}  // namespace tarmac
