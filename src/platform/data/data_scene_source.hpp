#pragma once
// The engine's scenes from the content folder: the scene list, and each scene built from its
// file (or from its generator's document) by the scene reader.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/scene_source.hpp"
#include "platform/data/scene_list.hpp"

namespace tarmac {

class AssetLibrary;
class ComponentRegistry;
class Log;
class SceneGenerators;
class TemplateLibrary;

class DataSceneSource final : public SceneSource {
public:
    // Every reference must outlive this source (they are engine services; the engine drops
    // its scene source before its services).
    DataSceneSource(std::filesystem::path contentDir, SceneList list, Log& log, const ComponentRegistry& registry,
                    AssetLibrary& assets, TemplateLibrary& templates, const SceneGenerators& generators);

    int sceneCount() const override { return list_.count(); }
    std::string sceneName(int index) const override;
    int sceneIndex(std::string_view name) const override { return list_.indexOf(name); }
    // Errors inside the scene are logged and skipped; false only when the scene has no usable
    // document (missing file, syntax error, no generator, not a scene).
    bool buildScene(std::string_view name, std::vector<std::unique_ptr<SceneObject>>& roots) override;
    // In two steps: the document (read or generated), then its objects.
    std::unique_ptr<SceneBuild> startBuild(std::string_view name) override;

    // The scene's document, read or generated, and how messages name it.
    std::optional<nlohmann::json> sceneDocument(const SceneEntry& entry, std::string& label) const;
    const SceneList& list() const { return list_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }

private:
    class StepwiseBuild;
    // The document's objects as roots; false when the document is not a scene.
    bool readObjects(std::string_view name, const nlohmann::json& document, const std::string& label,
                     std::vector<std::unique_ptr<SceneObject>>& roots);

    std::filesystem::path contentDir_;
    SceneList list_;
    Log& log_;
    const ComponentRegistry& registry_;
    AssetLibrary& assets_;
    TemplateLibrary& templates_;
    const SceneGenerators& generators_;
};

}  // namespace tarmac
