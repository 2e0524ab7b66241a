#pragma once
// Offers the interface toolkit's component classes to the data files. Header-only so that the
// toolkit itself does not depend on the data layer; the caller links it.
#include "platform/data/component_registry.hpp"
#include "platform/ui/ui.hpp"

namespace tarmac::ui {

inline void registerUiComponents(ComponentRegistry& registry) {
    registry.add<RectTransform>();
    registry.add<Canvas>();
    registry.add<CanvasGroup>();
    registry.add<Graphic>();
    registry.add<Image>();
    registry.add<RawImage>();
    registry.add<Text>();
    registry.add<Selectable>();
    registry.add<Button>();
    registry.add<Toggle>();
    registry.add<Slider>();
    registry.add<InputField>();
    registry.add<EventTrigger>();
    registry.add<LayoutElement>();
    registry.add<VerticalLayoutGroup>();
    registry.add<EventSystem>();
    registry.add<StandaloneInputModule>();
}

}  // namespace tarmac::ui
