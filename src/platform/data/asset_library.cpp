/*
 * Keeps one table per asset type, with finished assets by name beside an optional factory.
 * Registering creates the table on demand; a lookup tries the stored assets first, then the
 * factory, and stores what that makes.
 */
#include "platform/data/asset_library.hpp"

namespace tarmac {

// Lookups don't come through here, so asking for an unknown type never makes hasType() true for
// it.
AssetLibrary::TypeEntry& AssetLibrary::entry(std::string_view type) {
    auto it = types_.find(type);
    if (it == types_.end()) it = types_.emplace(std::string(type), TypeEntry{}).first;
    return it->second;
}

void AssetLibrary::addFactory(std::string_view type, Factory factory) { entry(type).factory = std::move(factory); }

void AssetLibrary::add(std::string_view type, std::string_view name, std::shared_ptr<const void> asset) {
    // Replaces an asset of the same name; holders of the earlier pointer keep that one alive.
    entry(type).assets.insert_or_assign(std::string(name), std::move(asset));
}

std::shared_ptr<const void> AssetLibrary::find(std::string_view type, std::string_view name) {
    auto t = types_.find(type);
    if (t == types_.end()) return nullptr;
    TypeEntry& e = t->second;
    if (auto a = e.assets.find(name); a != e.assets.end()) return a->second;
    if (!e.factory) return nullptr;
    std::shared_ptr<const void> made = e.factory(name);
    // Only successes are kept: a later add() or a fixed file may still provide a missing one.
    if (made) e.assets.emplace(std::string(name), made);
    return made;
}

bool AssetLibrary::hasType(std::string_view type) const { return types_.find(type) != types_.end(); }

}  // namespace tarmac
