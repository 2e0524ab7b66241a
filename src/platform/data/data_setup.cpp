/*
 * Creates the data services, gives them to the engine, then loads the scene list and installs the
 * scene source built on them. The returned references point to objects now held by the engine, so
 * they must not be used after it drops them.
 */
#include "platform/data/data_setup.hpp"

#include <memory>

#include "platform/core/engine.hpp"
#include "platform/data/asset_library.hpp"
#include "platform/data/component_registry.hpp"
#include "platform/data/content_dir.hpp"
#include "platform/data/data_scene_source.hpp"
#include "platform/data/scene_generators.hpp"
#include "platform/data/template_library.hpp"

namespace tarmac {

DataServices installData(Engine& engine, DataOptions options) {
    // Settled once, so that the templates, the scene list and the scene source share one root
    // folder.
    const std::filesystem::path dir = options.contentDir.empty() ? findContentDir() : options.contentDir;
    Log& log = engine.log();
    log.info("Content folder: " + dir.string());

    auto& components = engine.provide(std::make_unique<ComponentRegistry>());
    auto& assets = engine.provide(std::make_unique<AssetLibrary>());
    // Built from the registry and the asset library, which therefore have to be provided first.
    auto& templates = engine.provide(std::make_unique<TemplateLibrary>(log, components, assets));
    auto& generators = engine.provide(std::make_unique<SceneGenerators>());
    for (const auto& folder : options.templateFolders) templates.addFolder(dir / folder);

    SceneList list = SceneList::load(dir / options.sceneList, options.sceneList, log);
    auto source = std::make_unique<DataSceneSource>(dir, std::move(list), log, components, assets, templates, generators);
    // Taken before the move, which leaves source null; the object itself keeps its address.
    DataSceneSource& scenes = *source;
    engine.setSceneSource(std::move(source));
    return DataServices{components, assets, templates, generators, scenes, dir};
}

}  // namespace tarmac
