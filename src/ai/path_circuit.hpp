#pragma once
// A marker component of the track's route objects; it carries nothing.
#include "platform/core/component.hpp"

namespace tarmac {

class PathCircuit : public Component {
    TARMAC_COMPONENT(PathCircuit)
};

}  // namespace tarmac
