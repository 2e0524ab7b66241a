/*
 * Stores generator callbacks by kind, in a map whose transparent comparison lets find take a
 * string_view without building a string.
 */
#include "platform/data/scene_generators.hpp"

namespace tarmac {

void SceneGenerators::addGenerator(std::string_view kind, Generator generator) {
    generators_.insert_or_assign(std::string(kind), std::move(generator));
}

const SceneGenerators::Generator* SceneGenerators::find(std::string_view kind) const {
    auto it = generators_.find(kind);
    return it == generators_.end() ? nullptr : &it->second;
}

}  // namespace tarmac
