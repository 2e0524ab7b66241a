/*
 * Maps class names to type descriptors that it points to but does not own, so each descriptor must
 * outlive the registry.
 */
#include "platform/data/component_registry.hpp"

namespace tarmac {

bool ComponentRegistry::add(const ComponentType& type) {
    auto [it, inserted] = types_.try_emplace(std::string(type.name), &type);
    // Adding the same descriptor again counts as success; only a different one under that name
    // gives false.
    return inserted || it->second == &type;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

std::vector<std::string_view> ComponentRegistry::names() const {
    std::vector<std::string_view> out;
    out.reserve(types_.size());
    for (const auto& [name, type] : types_) out.push_back(type->name);
    return out;
}

}  // namespace tarmac
