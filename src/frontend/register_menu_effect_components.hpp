#pragma once
// Offers the menu effects and the display-settings component to the data files (header-only:
// the caller links the data layer).
#include "frontend/obj_grow.hpp"
#include "frontend/obj_translate.hpp"
#include "frontend/quality_selector.hpp"
#include "frontend/select_a_sprite.hpp"
#include "frontend/simple_rotation.hpp"
#include "frontend/simple_scale.hpp"
#include "platform/data/component_registry.hpp"

namespace tarmac {

inline void registerMenuEffectComponents(ComponentRegistry& registry) {
    registry.add<objGrow>();
    registry.add<objTranslate>();
    registry.add<SimpleRotation>();
    registry.add<SimpleScale>();
    registry.add<SelectASprite>();
    registry.add<QualitySelector>();
}

}  // namespace tarmac
