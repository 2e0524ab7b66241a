#pragma once
// The component classes the data files may name, by their class name. Each game module offers
// a `registerXxxComponents(ComponentRegistry&)` that adds its classes; the engine holds one
// registry as a service.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"

namespace tarmac {

class ComponentRegistry {
public:
    // Adds T under its class name. Adding the same class again does nothing.
    template <class T>
    bool add() {
        return add(T::staticType());
    }
    // False (and nothing changes) when another type already has this name.
    bool add(const ComponentType& type);

    const ComponentType* find(std::string_view name) const;
    std::vector<std::string_view> names() const;
    std::size_t size() const { return types_.size(); }

private:
    std::map<std::string, const ComponentType*, std::less<>> types_;
};

}  // namespace tarmac
