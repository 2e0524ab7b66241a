/*
 * Turns a scene name into a set of root objects. buildScene() looks the name up in the scene list,
 * sceneDocument() reads or generates the JSON for it, and a new SceneReader builds the objects. A
 * failure at any of these steps ends in false, and the caller's roots are extended only after the
 * whole read has succeeded.
 */
#include "platform/data/data_scene_source.hpp"

#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/json_file.hpp"
#include "platform/data/scene_generators.hpp"
#include "platform/data/scene_reader.hpp"

namespace tarmac {

DataSceneSource::DataSceneSource(std::filesystem::path contentDir, SceneList list, Log& log,
                                 const ComponentRegistry& registry, AssetLibrary& assets, TemplateLibrary& templates,
                                 const SceneGenerators& generators)
    : contentDir_(std::move(contentDir)),
      list_(std::move(list)),
      log_(log),
      registry_(registry),
      assets_(assets),
      templates_(templates),
      generators_(generators) {}

std::string DataSceneSource::sceneName(int index) const {
    const SceneEntry* e = list_.at(index);
    return e ? e->name : std::string();
}

std::optional<nlohmann::json> DataSceneSource::sceneDocument(const SceneEntry& entry, std::string& label) const {
    // An entry without a generator is a plain scene file; otherwise its source is the generator's
    // input.
    if (entry.generator.empty()) {
        label = entry.file;
        return readJsonFile(contentDir_ / entry.file, label, log_);
    }
    // With source "a.json" and generator "grid" the label reads: a.json (made by the "grid"
    // generator).
    label = entry.source + " (made by the \"" + entry.generator + "\" generator)";
    const SceneGenerators::Generator* generator = generators_.find(entry.generator);
    if (!generator) {
        log_.error("Scene \"" + entry.name + "\": no scene generator of kind \"" + entry.generator + "\"");
        return std::nullopt;
    }
    // Caught here rather than in buildScene(), so that the message names the generator's source
    // and direct callers of sceneDocument() get an empty result too.
    try {
        auto document = (*generator)(contentDir_ / entry.source, log_);
        if (!document) log_.warning(label + ": the generator made no scene for \"" + entry.name + "\"");
        return document;
    } catch (const std::exception& e) {
        log_.error(label + ": the generator failed: " + e.what());
        return std::nullopt;
    }
}

bool DataSceneSource::buildScene(std::string_view name, std::vector<std::unique_ptr<SceneObject>>& roots) {
    const SceneEntry* entry = list_.find(name);
    if (!entry) {
        log_.error("No scene named \"" + std::string(name) + "\" in the scene list");
        return false;
    }
    try {
        std::string label;
        auto document = sceneDocument(*entry, label);
        if (!document) return false;
        SceneReader reader(log_, registry_, &assets_, &templates_);
        // Objects collect here first: if the read fails or throws, they are destroyed with this
        // vector and roots stays as it was.
        std::vector<std::unique_ptr<SceneObject>> built;
        if (!reader.readScene(*document, label, built).ok) return false;
        // Appends, so objects already in roots keep their places.
        for (auto& r : built) roots.push_back(std::move(r));
        return true;
    } catch (const std::exception& e) {
        // Only an exhausted machine gets here; the current scene stays.
        log_.error("Scene \"" + std::string(name) + "\" could not be built: " + e.what());
        return false;
    }
}

}  // namespace tarmac
