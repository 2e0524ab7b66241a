#pragma once
// A bound input name resolved once against the input layer, so that reading it every physics
// step costs no name searches. The name is resolved again whenever it or the input layer's
// axis definitions change; the input layer's own order applies (a virtual axis or button,
// then a pad axis, then a key name).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key_code.hpp"

namespace tarmac {

class Input;

class InputBinding {
public:
    InputBinding() = default;
    // A copy resolves its name afresh (it may live in another engine).
    InputBinding(const InputBinding&) {}
    InputBinding& operator=(const InputBinding&) {
        resolved_ = false;
        return *this;
    }

    // The name as an axis, -1 .. 1 (0 for an unknown or empty name).
    float axis(const Input& input, std::string_view name);
    // The name as a button held (false for an unknown or empty name).
    bool button(const Input& input, std::string_view name);

private:
    enum class Kind { None, Virtual, Pad, Key };
    void resolve(const Input& input, std::string_view name, bool asAxis);

    std::string name_;
    bool resolved_ = false;
    bool asAxis_ = false;
    Kind kind_ = Kind::None;
    int pad_ = 0;
    int padAxis_ = 0;
    KeyCode key_ = KeyCode::None;
    std::vector<std::size_t> axisPositions_;  // a virtual axis's definitions
    std::uint64_t definitionsVersion_ = 0;    // the input layer's when resolved
};

}  // namespace tarmac
