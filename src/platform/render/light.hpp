#pragma once
// The scene's sun: one directional light shining along its object's forward, and the ambient
// light that fills the shade. The first enabled Light of the scene is used.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace tarmac::render {

class Light : public Component {
    TARMAC_COMPONENT(Light)

    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;
    Color ambientColor{0.4f, 0.42f, 0.48f, 1};

    static void describe(FieldList<Light>& f) {
        f.field<&Light::color>("color");
        f.field<&Light::intensity>("intensity");
        f.field<&Light::ambientColor>("ambientColor");
    }
};

}  // namespace tarmac::render
