/*
 * Pairs each BlendMode value with its text name; the table is static, so the returned span stays
 * valid after the call.
 */
#include "platform/render/material.hpp"

#include <array>

namespace tarmac::render {

std::span<const EnumName> enumNames(BlendMode) {
    static constexpr std::array<EnumName, 3> names{{
        {"Opaque", static_cast<int>(BlendMode::Opaque)},
        {"Transparent", static_cast<int>(BlendMode::Transparent)},
        {"Additive", static_cast<int>(BlendMode::Additive)},
    }};
    return names;
}

}  // namespace tarmac::render
