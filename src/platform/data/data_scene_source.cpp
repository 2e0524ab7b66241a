/*
 * Turns a scene name into a list of root objects in two stages: the entry's JSON document is read
 * from a file or made by a generator, then a scene reader builds objects from it. Both stages are
 * shared by the build in one call and the stepwise build, which keeps the document between its
 * steps. Exceptions derived from std::exception in either stage are logged and become a plain
 * failure, so a caller sees only false or an empty document.
 */
#include "platform/data/data_scene_source.hpp"

#include <algorithm>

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

// Sets label before doing the work, so that the messages here and in the later object stage can
// name where the document came from.
std::optional<nlohmann::json> DataSceneSource::sceneDocument(const SceneEntry& entry, std::string& label) const {
    if (entry.generator.empty()) {
        label = entry.file;
        return readJsonFile(contentDir_ / entry.file, label, log_);
    }
    label = entry.source + " (made by the \"" + entry.generator + "\" generator)";
    const SceneGenerators::Generator* generator = generators_.find(entry.generator);
    if (!generator) {
        log_.error("Scene \"" + entry.name + "\": no scene generator of kind \"" + entry.generator + "\"");
        return std::nullopt;
    }
    try {
        auto document = (*generator)(contentDir_ / entry.source, log_);
        if (!document) log_.warning(label + ": the generator made no scene for \"" + entry.name + "\"");
        return document;
    } catch (const std::exception& e) {
        log_.error(label + ": the generator failed: " + e.what());
        return std::nullopt;
    }
}

bool DataSceneSource::readObjects(std::string_view name, const nlohmann::json& document, const std::string& label,
                                  std::vector<std::unique_ptr<SceneObject>>& roots) {
    try {
        SceneReader reader(log_, registry_, &assets_, &templates_);
        // Objects gather in a local list first, so a failed read destroys them and leaves the
        // caller's roots as they were.
        std::vector<std::unique_ptr<SceneObject>> built;
        if (!reader.readScene(document, label, built).ok) return false;
        for (auto& r : built) roots.push_back(std::move(r));
        return true;
    } catch (const std::exception& e) {
        // Only an exhausted machine gets here; the current scene stays.
        log_.error("Scene \"" + std::string(name) + "\" could not be built: " + e.what());
        return false;
    }
}

bool DataSceneSource::buildScene(std::string_view name, std::vector<std::unique_ptr<SceneObject>>& roots) {
    const SceneEntry* entry = list_.find(name);
    if (!entry) {
        log_.error("No scene named \"" + std::string(name) + "\" in the scene list");
        return false;
    }
    std::string label;
    std::optional<nlohmann::json> document;
    try {
        document = sceneDocument(*entry, label);
    } catch (const std::exception& e) {
        log_.error("Scene \"" + std::string(name) + "\" could not be built: " + e.what());
        return false;
    }
    return document && readObjects(name, *document, label, roots);
}

// The document first (for a generated track, the larger half of the work), then its objects.
class DataSceneSource::StepwiseBuild final : public SceneBuild {
public:
    StepwiseBuild(DataSceneSource& source, std::string name) : source_(source), name_(std::move(name)) {}

    // The first call gets the document, the second builds the objects. True means that the step
    // succeeded, not that the build is done; finished() tells that. Do not call it again once
    // finished() is true, because document_ is then empty and the object stage would dereference
    // it.
    bool step() override {
        ++steps_;
        if (steps_ == 1) {
            const SceneEntry* entry = source_.list_.find(name_);
            if (!entry) {
                source_.log_.error("No scene named \"" + name_ + "\" in the scene list");
                return fail();
            }
            try {
                document_ = source_.sceneDocument(*entry, label_);
            } catch (const std::exception& e) {
                source_.log_.error("Scene \"" + name_ + "\" could not be built: " + e.what());
                return fail();
            }
            return document_ ? true : fail();
        }
        const bool ok = source_.readObjects(name_, *document_, label_, roots_);
        // The JSON is no longer needed once the objects exist, so its memory goes now rather than
        // when the build is destroyed.
        document_.reset();
        return ok ? true : fail();
    }
    bool finished() const override { return steps_ >= 2; }
    // Gives 0 before the first step, 0.5 after the document and 1 after the objects.
    float progress() const override { return std::min(1.0f, static_cast<float>(steps_) / 2.0f); }
    std::vector<std::unique_ptr<SceneObject>> takeRoots() override { return std::move(roots_); }

private:
    bool fail() {
        // Jumps to the final count so that finished() holds even when the first step fails;
        // progress() then reads 1 as well.
        steps_ = 2;
        return false;
    }
    DataSceneSource& source_;
    std::string name_;
    std::string label_;
    std::optional<nlohmann::json> document_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    int steps_ = 0;
};

// The name is copied because the view may not last until the first step. The build refers back to
// this source, which must outlive it.
std::unique_ptr<SceneBuild> DataSceneSource::startBuild(std::string_view name) {
    return std::make_unique<StepwiseBuild>(*this, std::string(name));
}

}  // namespace tarmac
