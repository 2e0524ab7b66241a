/*
 * Fixed tables pair SDL's buttons and axes with our numbers, and two functions translate a single
 * button or a raw axis reading.
 */
#include "platform/input/sdl/sdl_pad_map.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::sdl {
namespace {

constexpr PadButtonMapping kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 0},      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 2},    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 3},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 6},    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 7},
    {SDL_CONTROLLER_BUTTON_BACK, 8},         {SDL_CONTROLLER_BUTTON_START, 9},
    {SDL_CONTROLLER_BUTTON_GUIDE, 10},       {SDL_CONTROLLER_BUTTON_MISC1, 11},
    {SDL_CONTROLLER_BUTTON_PADDLE1, 12},     {SDL_CONTROLLER_BUTTON_PADDLE2, 13},
    {SDL_CONTROLLER_BUTTON_PADDLE3, 14},     {SDL_CONTROLLER_BUTTON_PADDLE4, 15},
    {SDL_CONTROLLER_BUTTON_A, 16},           {SDL_CONTROLLER_BUTTON_B, 17},
    {SDL_CONTROLLER_BUTTON_X, 18},           {SDL_CONTROLLER_BUTTON_Y, 19},
};

// Axes 7 and 8 have no row because SDL reports a controller's d-pad as buttons, not as an axis.
constexpr PadAxisMapping kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, 1, PadAxisKind::Stick},
    {SDL_CONTROLLER_AXIS_LEFTY, 2, PadAxisKind::Stick},
    {SDL_CONTROLLER_AXIS_RIGHTX, 3, PadAxisKind::Stick},
    {SDL_CONTROLLER_AXIS_RIGHTY, 4, PadAxisKind::Stick},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 5, PadAxisKind::Trigger},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 6, PadAxisKind::Trigger},
};

}  // namespace

std::span<const PadButtonMapping> padButtonMappings() { return kButtons; }
std::span<const PadAxisMapping> padAxisMappings() { return kAxes; }

int padButtonFromSdl(int sdlButton) {
    for (const auto& m : kButtons)
        if (m.sdl == sdlButton) return m.button;
    return -1;
}

float padAxisValue(int sdlValue, PadAxisKind kind) {
    // SDL's range is lopsided: -32768 / 32767 is a little below -1, so the clamp is needed.
    float v = std::clamp(static_cast<float>(sdlValue) / 32767.0f, -1.0f, 1.0f);
    if (kind == PadAxisKind::Trigger) v = std::max(v, 0.0f);
    // 32500 gives about 0.992, within 0.01 of the end, and becomes 1; 32400 gives about 0.989 and
    // stays. copysign keeps the side, and a trigger's negative values are already 0 by now, so
    // they cannot snap to -1.
    if (1.0f - std::fabs(v) <= kEndStopSnap) v = std::copysign(1.0f, v);
    return v;
}

}  // namespace tarmac::sdl
