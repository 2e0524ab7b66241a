#pragma once
// How an SDL game controller reads under the pad input names. Buttons and axes are named by
// their position on an Xbox-style pad (south, east, west, north face buttons), whatever the
// labels printed on the pad.
//
//   Axis   SDL input                  range  rest
//   1      left stick x               -1..1  0   (right is +1)
//   2      left stick y               -1..1  0   (down is +1, up is -1)
//   3      right stick x              -1..1  0   (right is +1)
//   4      right stick y              -1..1  0   (down is +1, up is -1)
//   5      left trigger                0..1  0   (fully pressed is exactly 1)
//   6      right trigger               0..1  0   (fully pressed is exactly 1)
//   7      d-pad x                    -1..1  0   (right is +1)
//   8      d-pad y                    -1..1  0   (down is +1, up is -1)
//   9, 10  unused                      0
//
//   Button SDL input                  Button SDL input
//   0      d-pad up                   10     guide
//   1      d-pad down                 11     misc (share / capture)
//   2      d-pad left                 12     paddle 1
//   3      d-pad right                13     paddle 2
//   4      left shoulder              14     paddle 3
//   5      right shoulder             15     paddle 4
//   6      left stick press           16     south face (A on Xbox, cross)
//   7      right stick press          17     east face (B on Xbox, circle)
//   8      back / select              18     west face (X on Xbox, square)
//   9      start                      19     north face (Y on Xbox, triangle)
#include <SDL_gamecontroller.h>

#include <span>

namespace tarmac::sdl {

struct PadButtonMapping {
    SDL_GameControllerButton sdl;
    int button;  // 0 .. 19
};

enum class PadAxisKind { Stick, Trigger };

struct PadAxisMapping {
    SDL_GameControllerAxis sdl;
    int axis;  // 1 .. 10
    PadAxisKind kind;
};

std::span<const PadButtonMapping> padButtonMappings();
std::span<const PadAxisMapping> padAxisMappings();
// Our button number for an SDL button; -1 for buttons we do not map.
int padButtonFromSdl(int sdlButton);

inline constexpr int kDpadXAxis = 7;
inline constexpr int kDpadYAxis = 8;

// Within this distance of an end stop a value reads as the end stop itself: worn sticks and
// triggers that stop a hair short still read exactly -1 / +1.
inline constexpr float kEndStopSnap = 0.01f;

// An SDL axis value in our range: sticks -1..1, triggers 0..1, end stops exact.
float padAxisValue(int sdlValue, PadAxisKind kind);

}  // namespace tarmac::sdl
