#pragma once
// Has the car check the surface under it a few times a second, so that sand, grass and dirt
// stretches of a track change its grip (the drive step itself never looks).
#include "platform/core/component.hpp"

namespace tarmac {

class CarController;

class SurfaceProbe : public Component {
    TARMAC_COMPONENT(SurfaceProbe)
    float interval = 0.2f;  // seconds between two checks

    static void describe(FieldList<SurfaceProbe>& f) { f.field<&SurfaceProbe::interval>("interval"); }

    void FixedUpdate() override;

private:
    float sinceLastCheck_ = 0;
};

}  // namespace tarmac
