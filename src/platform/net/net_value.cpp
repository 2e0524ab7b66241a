/*
 * Reads numbers out of a `Value` and prints one for logs, testing for each held type in turn.
 */
#include "platform/net/net_value.hpp"

#include <fmt/format.h>

namespace tarmac::net {

float Value::asFloat(float fallback) const {
    if (const float* f = get<float>()) return *f;
    if (const int* i = get<int>()) return static_cast<float>(*i);
    return fallback;
}

// A float is not truncated: `Value(2.5f)` gives the fallback, as do bool and text.
int Value::asInt(int fallback) const {
    if (const int* i = get<int>()) return *i;
    return fallback;
}

std::string describe(const Value& value) {
    if (value.empty()) return "none";
    if (const int* i = value.get<int>()) return std::to_string(*i);
    if (const float* f = value.get<float>()) return fmt::format("{}f", *f);
    if (const bool* b = value.get<bool>()) return *b ? "true" : "false";
    if (const std::string* s = value.get<std::string>()) return fmt::format("\"{}\"", *s);
    // Only a list can be left here, so `get` does not return null. The opening bracket makes the
    // size 1, hence no comma before the first item; an empty list prints as [].
    std::string out = "[";
    for (const Value& item : *value.get<Value::List>()) {
        if (out.size() > 1) out += ", ";
        out += describe(item);
    }
    return out + "]";
}

}  // namespace tarmac::net
