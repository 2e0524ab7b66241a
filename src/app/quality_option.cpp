/*
 * Looks the name up among the renderer's levels; an unknown one leaves `level` empty and sets
 * `error`, which a known one does not touch.
 */
#include "app/quality_option.hpp"

#include "platform/render/quality.hpp"

namespace tarmac::app {

void readQualityOption(const std::string& name, std::optional<int>& level, std::string& error) {
    level = render::qualityLevelNamed(name);
    if (!level) error = "--quality is Low, Medium or High, got \"" + name + "\"";
}

}  // namespace tarmac::app
