/*
 * Supplies the table that pairs each clear flag with its text; the array is static, so the
 * returned span stays valid after the call.
 */
#include "platform/render/camera.hpp"

#include <array>

namespace tarmac::render {

std::span<const EnumName> enumNames(CameraClearFlags) {
    static constexpr std::array<EnumName, 4> names{{
        {"Skybox", static_cast<int>(CameraClearFlags::Skybox)},
        {"SolidColor", static_cast<int>(CameraClearFlags::SolidColor)},
        {"Depth", static_cast<int>(CameraClearFlags::Depth)},
        {"Nothing", static_cast<int>(CameraClearFlags::Nothing)},
    }};
    return names;
}

}  // namespace tarmac::render
