#pragma once
// Shared, read-only resources (meshes, materials, sound clips...) by asset type and name.
// Backends register a factory per asset type, or hand over finished assets; a looked-up asset
// is kept, so every field naming it shares one copy.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/field.hpp"

namespace tarmac {

class AssetLibrary {
public:
    // Makes the asset of that name, or returns nullptr when there is none.
    using Factory = std::function<std::shared_ptr<const void>(std::string_view name)>;

    // Replaces an earlier factory of the same type.
    void addFactory(std::string_view type, Factory factory);
    // A finished asset; it wins over the factory of its type.
    void add(std::string_view type, std::string_view name, std::shared_ptr<const void> asset);
    template <AssetType A>
    void add(std::string_view name, std::shared_ptr<const A> asset) {
        add(A::kAssetType, name, std::move(asset));
    }

    // The asset, made by the type's factory on first use; nullptr when there is none.
    std::shared_ptr<const void> find(std::string_view type, std::string_view name);
    template <AssetType A>
    std::shared_ptr<const A> find(std::string_view name) {
        return std::static_pointer_cast<const A>(find(A::kAssetType, name));
    }
    bool hasType(std::string_view type) const;

private:
    struct TypeEntry {
        Factory factory;
        std::map<std::string, std::shared_ptr<const void>, std::less<>> assets;
    };
    TypeEntry& entry(std::string_view type);

    std::map<std::string, TypeEntry, std::less<>> types_;
};

}  // namespace tarmac
