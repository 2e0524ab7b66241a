/*
 * Puts one extra scene, generated from a track file, beside the content's scenes.
 * addTrackFileScene checks the engine and the file, describes the file as a scene entry and
 * replaces the engine's scene source with a WithTrackFile. That source answers for the extra name
 * itself and passes other names to its own DataSceneSource, made from the old one's folder and
 * list. The file is only turned into objects in buildScene.
 */
#include "app/track_file_scene.hpp"

#include <memory>
#include <system_error>
#include <utility>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/data.hpp"

namespace tarmac::app {
namespace {

// The content's scenes and one more, generated from a file named by its full path.
class WithTrackFile final : public SceneSource {
public:
    // Dereferences the engine's services without a check, so the caller must have found all of
    // them present, as addTrackFileScene does.
    WithTrackFile(Engine& engine, const DataSceneSource& shipped, SceneEntry extra)
        : log_(engine.log()),
          registry_(*engine.service<ComponentRegistry>()),
          assets_(*engine.service<AssetLibrary>()),
          templates_(*engine.service<TemplateLibrary>()),
          shipped_(shipped.contentDir(), shipped.list(), log_, registry_, assets_, templates_,
                   *engine.service<SceneGenerators>()),
          extra_(std::move(extra)) {}

    // The extra scene takes the index after the last shipped one: with 12 shipped scenes they keep
    // 0 to 11 and it gets 12.
    int sceneCount() const override { return shipped_.sceneCount() + 1; }
    std::string sceneName(int index) const override {
        return index == shipped_.sceneCount() ? extra_.name : shipped_.sceneName(index);
    }
    int sceneIndex(std::string_view name) const override {
        return name == extra_.name ? shipped_.sceneCount() : shipped_.sceneIndex(name);
    }
    bool buildScene(std::string_view name, std::vector<std::unique_ptr<SceneObject>>& roots) override {
        if (name != extra_.name) return shipped_.buildScene(name, roots);
        try {
            std::string label;
            auto document = shipped_.sceneDocument(extra_, label);
            if (!document) return false;
            // Read into a local list first, so a read that fails or throws half way leaves the
            // caller's `roots` without partial objects.
            std::vector<std::unique_ptr<SceneObject>> built;
            if (!SceneReader(log_, registry_, &assets_, &templates_).readScene(*document, label, built).ok) return false;
            for (auto& root : built) roots.push_back(std::move(root));
            return true;
        } catch (const std::exception& e) {
            log_.error("Scene \"" + extra_.name + "\" could not be built: " + e.what());
            return false;
        }
    }

private:
    Log& log_;
    const ComponentRegistry& registry_;
    AssetLibrary& assets_;
    TemplateLibrary& templates_;
    // Must stay below the four references above: members are initialised in declaration order, and
    // this one is constructed from them.
    DataSceneSource shipped_;
    SceneEntry extra_;
};

}  // namespace

TrackFileScene addTrackFileScene(Engine& engine, const std::filesystem::path& file) {
    TrackFileScene result;
    // The cast gives null for a missing source and for any other kind, WithTrackFile included, so
    // a track file is not added on top of another. All failures below return before the engine is
    // changed.
    const auto* shipped = dynamic_cast<const DataSceneSource*>(engine.sceneSource());
    if (!shipped || !engine.service<ComponentRegistry>() || !engine.service<AssetLibrary>() ||
        !engine.service<TemplateLibrary>() || !engine.service<SceneGenerators>()) {
        result.problem = "the game has no content scenes to add it to";
        return result;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        result.problem = "no track file " + file.string();
        return result;
    }
    SceneEntry entry;
    entry.name = file.stem().string();
    entry.generator = "track";
    // Made absolute now because the file is read later, when the scene loads, and a relative path
    // would then depend on the working directory of that moment.
    entry.source = std::filesystem::absolute(file, ec).string();
    if (entry.name.empty() || ec) {
        result.problem = "cannot name a scene after " + file.string();
        return result;
    }
    // The new source looks at the extra name first, so a duplicate would hide the shipped scene.
    if (shipped->sceneIndex(entry.name) >= 0) {
        result.problem = "the content already has a scene named \"" + entry.name + "\"; give the file another name";
        return result;
    }
    result.sceneName = entry.name;
    // The argument is built before setSceneSource runs, so `shipped` is still the engine's current
    // source while it is read. The name was copied out above because `entry` is moved from here.
    engine.setSceneSource(std::make_unique<WithTrackFile>(engine, *shipped, std::move(entry)));
    return result;
}

}  // namespace tarmac::app
