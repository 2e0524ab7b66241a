#pragma once
// One frame's worth of raw device state. Each frame the input service clears one sample and
// every device writes what it sees into it; several devices merge:
//   keys are held when any device holds them; a pad's axis keeps the value of largest
//   magnitude; a pad slot takes the first name written; the last mouse position written
//   wins; fingers and typed text add up.
#include <array>
#include <bitset>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/input/key_code.hpp"
#include "platform/input/pad_names.hpp"

namespace tarmac {

struct Finger {
    int id = 0;
    Vec2 position{0, 0};  // pixels from the bottom-left corner, y up
};

using KeySet = std::bitset<key_codes::kLimit>;

class InputSample {
public:
    void clear();

    // Holds a key. A per-pad button also holds the any-pad button of the same number.
    void holdKey(KeyCode code);
    // Axis `axis` (1 .. 10) of pad `pad` (1 .. 8); out-of-range numbers are ignored.
    void setPadAxis(int pad, int axis, float value);
    // Pad `pad` (1 .. 8) is connected under `name`.
    void setPadConnected(int pad, std::string_view name);
    void setMousePosition(Vec2 position);
    void addFinger(int id, Vec2 position);
    void appendText(std::string_view utf8);

    const KeySet& keys() const { return keys_; }
    bool keyHeld(KeyCode code) const;
    float padAxis(int pad, int axis) const;
    bool padConnected(int pad) const;
    std::string_view padName(int pad) const;
    std::optional<Vec2> mousePosition() const { return mouse_; }
    std::span<const Finger> fingers() const { return fingers_; }
    std::string_view text() const { return text_; }

private:
    struct Pad {
        bool connected = false;
        std::string name;
        std::array<float, kPadAxes> axes{};
    };
    KeySet keys_;
    std::array<Pad, key_codes::kPads> pads_{};
    std::optional<Vec2> mouse_;
    std::vector<Finger> fingers_;
    std::string text_;
};

}  // namespace tarmac
