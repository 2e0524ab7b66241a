#pragma once
// The scene's sky and fog. The first enabled RenderSettings of the scene is used; a scene
// without one draws with these defaults.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace tarmac::render {

class RenderSettings : public Component {
    TARMAC_COMPONENT(RenderSettings)

    bool fog = true;
    Color fogColor{0.72f, 0.8f, 0.88f, 1};
    float fogStartDistance = 80;  // linear fog, in metres from the camera
    float fogEndDistance = 400;
    // The sky gradient behind everything: overhead, at the horizon, below it.
    Color skyTopColor{0.25f, 0.45f, 0.8f, 1};
    Color skyHorizonColor{0.72f, 0.8f, 0.88f, 1};
    Color skyGroundColor{0.35f, 0.33f, 0.3f, 1};

    static void describe(FieldList<RenderSettings>& f) {
        f.field<&RenderSettings::fog>("fog");
        f.field<&RenderSettings::fogColor>("fogColor");
        f.field<&RenderSettings::fogStartDistance>("fogStartDistance");
        f.field<&RenderSettings::fogEndDistance>("fogEndDistance");
        f.field<&RenderSettings::skyTopColor>("skyTopColor");
        f.field<&RenderSettings::skyHorizonColor>("skyHorizonColor");
        f.field<&RenderSettings::skyGroundColor>("skyGroundColor");
    }
};

}  // namespace tarmac::render
