/*
 * Caches what a bound input name stands for and reads it as an axis or as a button. Both readers
 * compare the cached name, mode and definitions version with the call and run resolve only on a
 * mismatch, then switch on kind_. A binding used alternately as axis and button would therefore
 * resolve on every call.
 */
#include "vehicle/input_binding.hpp"

#include "platform/input/input.hpp"
#include "platform/input/pad_names.hpp"

namespace tarmac {

void InputBinding::resolve(const Input& input, std::string_view name, bool asAxis) {
    name_.assign(name);
    resolved_ = true;
    asAxis_ = asAxis;
    // An empty or unknown name keeps this kind and still counts as resolved, so later reads give 0
    // or false without another search.
    kind_ = Kind::None;
    definitionsVersion_ = input.axisDefinitionsVersion();
    axisPositions_.clear();
    if (name.empty() || name == "None") return;
    if (input.hasAxis(name)) {
        kind_ = Kind::Virtual;
        axisPositions_ = input.axisPositions(name);
    } else if (auto pad = asAxis ? parsePadAxisName(name) : std::nullopt) {
        // Pad names are parsed only for axes, so button never meets this kind.
        kind_ = Kind::Pad;
        pad_ = pad->pad;
        padAxis_ = pad->axis;
    } else if (KeyCode key = keyCodeFromName(name); key != KeyCode::None) {
        kind_ = Kind::Key;
        key_ = key;
    } else if (asAxis) {
        input.axis(name);  // let the input layer report the unknown name, once
    } else {
        input.button(name);
    }
}

float InputBinding::axis(const Input& input, std::string_view name) {
    if (!resolved_ || !asAxis_ || name != name_ || definitionsVersion_ != input.axisDefinitionsVersion())
        resolve(input, name, true);
    switch (kind_) {
        case Kind::Virtual: return input.axisAt(axisPositions_);
        case Kind::Pad: return input.padAxis(pad_, padAxis_);
        case Kind::Key: return input.held(key_) ? 1.0f : 0.0f;
        case Kind::None: break;
    }
    return 0;
}

bool InputBinding::button(const Input& input, std::string_view name) {
    if (!resolved_ || asAxis_ || name != name_ || definitionsVersion_ != input.axisDefinitionsVersion())
        resolve(input, name, false);
    switch (kind_) {
        case Kind::Virtual: return input.button(name);
        case Kind::Key: return input.held(key_);
        case Kind::Pad:
        case Kind::None: break;
    }
    return false;
}

}  // namespace tarmac
