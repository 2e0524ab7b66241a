#pragma once
// The track's surface table: ground surfaces by collider tag with the braking and grip values
// a car takes over when it drives onto them. Entry 0 is the fallback for unlisted ground.
#include <string>
#include <vector>

#include "platform/core/field.hpp"

namespace tarmac {

struct _Surface {
    std::string _Tag = "Asphalt";
    float CoeffZWhenCarIsSlow = 1.5f;
    float GripForward = 1;
    float BrakeForce = 20;
    float SlideCoeff = 0.12f;
    float SlideEulerAngleY = 10;

    static void describe(FieldList<_Surface>& f) {
        f.field<&_Surface::_Tag>("_Tag");
        f.field<&_Surface::CoeffZWhenCarIsSlow>("CoeffZWhenCarIsSlow");
        f.field<&_Surface::GripForward>("GripForward");
        f.field<&_Surface::BrakeForce>("BrakeForce");
        f.field<&_Surface::SlideCoeff>("SlideCoeff");
        f.field<&_Surface::SlideEulerAngleY>("SlideEulerAngleY");
    }
};

struct grip_Datas {
    std::vector<_Surface> listOfSurface;

    static void describe(FieldList<grip_Datas>& f) { f.field<&grip_Datas::listOfSurface>("listOfSurface"); }
};

}  // namespace tarmac
