/*
 * Works out how many pixels a canvas unit covers, and registers the canvas with the UiSystem
 * service, if there is one, when it is enabled.
 */
#include "platform/ui/canvas.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/ui_system.hpp"

namespace tarmac::ui {

namespace {
// The numbers must match the enumerator values of ScaleMode.
constexpr std::array<EnumName, 2> kScaleModes{{{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}}};
}

std::span<const EnumName> enumNames(ScaleMode) { return kScaleModes; }

void Canvas::describe(FieldList<Canvas>& f) {
    f.field<&Canvas::sortingOrder>("sortingOrder");
    f.field<&Canvas::uiScaleMode>("uiScaleMode");
    f.field<&Canvas::referenceResolution>("referenceResolution");
    f.field<&Canvas::matchWidthOrHeight>("matchWidthOrHeight");
    f.field<&Canvas::scaleFactor>("scaleFactor");
}

float Canvas::scaleFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float match = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms gives a weighted geometric mean: 2560 x 720 against a reference of 1280
    // x 720 gives logW 1 and logH 0, so a match of 0.5 yields 2^0.5, about 1.41.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * match);
}

void Canvas::OnEnable() {
    if (auto* ui = engine().service<UiSystem>()) ui->addCanvas(*this);
}

bool Canvas::isRootCanvas() const {
    // The search starts at the parent and goes up to the top, so a canvas at any height above
    // counts.
    for (const SceneObject* o = object().parent(); o; o = o->parent())
        if (o->get<Canvas>()) return false;
    return true;
}

}  // namespace tarmac::ui
