#pragma once
// The root of an interface tree: a screen-space overlay drawn over the cameras' pictures.
// Its rectangle is the whole screen in reference units: with ScaleWithScreenSize, one unit
// is screen / referenceResolution pixels (matching the width, the height or a blend of both
// on a log scale); with ConstantPixelSize, `scaleFactor` pixels. Canvases are drawn in
// ascending `sortingOrder`, equal orders in the order they were enabled.
#include <array>
#include <span>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace tarmac::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
std::span<const EnumName> enumNames(ScaleMode);

class Canvas : public Component {
    TARMAC_COMPONENT(Canvas)

    int sortingOrder = 0;
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
    float scaleFactor = 1;            // ConstantPixelSize

    static void describe(FieldList<Canvas>& f);

    void OnEnable() override;

    // Pixels per reference unit on a screen of this size.
    float scaleFor(Vec2 screenPixels) const;
    // True when no canvas sits above this one: only root canvases are laid out and drawn.
    bool isRootCanvas() const;
};

}  // namespace tarmac::ui
