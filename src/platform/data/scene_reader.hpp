#pragma once
// Builds scene objects from scene and template documents (the format is described in
// content/README.md). Problems are logged one line each and skipped: a bad value keeps its
// default, a bad component or object is left out, and the rest of the file is built.
// References are resolved once every object of the document exists, so they may point
// forward. Nothing is thrown to the caller.
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tarmac {

class AssetLibrary;
class ComponentRegistry;
class Log;
class SceneObject;
class TemplateLibrary;

class SceneReader {
public:
    // `assets` and `templates` may be null: asset fields and template uses are then errors.
    SceneReader(Log& log, const ComponentRegistry& registry, AssetLibrary* assets, TemplateLibrary* templates)
        : log_(log), registry_(registry), assets_(assets), templates_(templates) {}

    struct Result {
        bool ok = false;  // false when the document as a whole is unusable
        int errors = 0;
    };

    // A scene document {"objects": [...]}: appends its root objects (not yet alive) to `roots`.
    // `file` names the document in messages.
    Result readScene(const nlohmann::json& document, std::string_view file,
                     std::vector<std::unique_ptr<SceneObject>>& roots);
    // A template document {"object": {...}}; the root is named `fallbackName` when the file
    // gives it no name. nullptr when the document has no usable root.
    std::unique_ptr<SceneObject> readTemplate(const nlohmann::json& document, std::string_view file,
                                              std::string_view fallbackName, int* errors = nullptr);

private:
    Log& log_;
    const ComponentRegistry& registry_;
    AssetLibrary* assets_;
    TemplateLibrary* templates_;
};

}  // namespace tarmac
