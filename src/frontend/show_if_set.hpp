#pragma once
// Shows or hides a scene object the designers may have left unset; an unset one is skipped.
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

inline void showIfSet(const Ref<SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace tarmac
