#pragma once
// The values that custom properties and remote call arguments carry: int, float, bool, text
// and lists of them. An empty value (`Value()`) in a property change removes that property.
//
//   Properties change{{"IsPlayerReady", true}, {"SelectedCar", 2}};
//   if (const bool* ready = change["IsPlayerReady"].get<bool>()) ...
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace tarmac::net {

class Value {
public:
    using List = std::vector<Value>;

    Value() = default;
    Value(int v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(bool v) : data_(v) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(List v) : data_(std::move(v)) {}

    bool empty() const { return std::holds_alternative<std::monostate>(data_); }
    // The value when it holds a T, else nullptr.
    template <class T>
    const T* get() const {
        return std::get_if<T>(&data_);
    }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(data_);
    }
    // Numbers read as float whether sent as int or float; `fallback` otherwise.
    float asFloat(float fallback = 0) const;
    int asInt(int fallback = 0) const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, int, float, bool, std::string, List> data_;
};

// A property set or a change to one: key to value, in key order.
using Properties = std::map<std::string, Value>;
// Remote call arguments, in order.
using Arguments = std::vector<Value>;

// A readable form for logs and test messages: 3, 2.5f, true, "text", [1, 2].
std::string describe(const Value& value);

}  // namespace tarmac::net
