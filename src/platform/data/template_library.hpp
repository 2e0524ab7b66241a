#pragma once
// Templates: trees of scene objects outside any scene (cars, rows, effects), copied into a
// scene with Scene::instantiate or placed by scene files with {"instance": "Name"}.
//
// Template files ({"object": {...}}) are found in folders; a template is named by its root
// object's "name", or by the file stem when the root has none. Files are parsed when their
// folder is added (so duplicate names are reported at once) but built on first use, so the
// component classes may be registered after the folders are added.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class AssetLibrary;
class ComponentRegistry;
class Log;

class TemplateLibrary {
public:
    TemplateLibrary(Log& log, const ComponentRegistry& registry, AssetLibrary& assets);
    ~TemplateLibrary();
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    // Indexes every *.json file under `folder` (sub-folders included), in name order; files are
    // named in messages by their path from the folder's parent ("cars/Car_Blue.json"). Returns
    // the number of templates added; a missing folder adds none and is not an error.
    int addFolder(const std::filesystem::path& folder);
    // Indexes one template document; `label` names it in messages.
    bool addDocument(nlohmann::json document, std::string label, std::string_view fallbackName);
    // A template built in code; false (logged) when the name is taken.
    bool add(std::unique_ptr<SceneObject> root);

    // The template, built now if it was not yet; nullptr when there is none or it could not
    // be built (the reason was logged when its file was read or built). Logs nothing itself.
    const SceneObject* find(std::string_view name);
    // The same as a weak reference, for reference fields.
    Ref<SceneObject> ref(std::string_view name);
    bool contains(std::string_view name) const;
    std::vector<std::string_view> names() const;
    // Builds every template not built yet, so that all their errors show at once.
    void loadAll();

    enum class Status { Found, Missing, Broken, Cycle };
    struct Lookup {
        SceneObject* object = nullptr;
        Status status = Status::Missing;
    };
    // find() with the reason for a failure (for the loader's messages).
    Lookup lookup(std::string_view name);

private:
    enum class State { Indexed, Building, Built, Broken };
    struct Entry {
        std::string label;
        nlohmann::json document;  // dropped once built
        State state = State::Indexed;
        std::unique_ptr<SceneObject> root;
    };
    void build(const std::string& name, Entry& entry);

    Log& log_;
    const ComponentRegistry& registry_;
    AssetLibrary& assets_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace tarmac
