#pragma once
// Wires the data layer into an engine: the component registry, the asset and template
// libraries and the scene generators as services, and the content folder's scene list as the
// engine's scene source.
//
//   auto data = installData(engine);
//   registerRaceComponents(data.components);   // before the first scene or template is built
//   engine.loadSceneNow(engine.sceneSource()->sceneName(0));
#include <filesystem>
#include <string>
#include <vector>

namespace tarmac {

class AssetLibrary;
class ComponentRegistry;
class DataSceneSource;
class Engine;
class SceneGenerators;
class TemplateLibrary;

struct DataOptions {
    std::filesystem::path contentDir;  // empty: findContentDir()
    // Template folders, relative to the content folder.
    std::vector<std::string> templateFolders{"cars", "templates"};
    std::string sceneList = "build.json";
};

struct DataServices {
    ComponentRegistry& components;
    AssetLibrary& assets;
    TemplateLibrary& templates;
    SceneGenerators& generators;
    DataSceneSource& scenes;
    std::filesystem::path contentDir;
};

// Provides the services and sets the scene source. Problems with the files are logged; the
// engine then has fewer scenes or templates, never a crash.
DataServices installData(Engine& engine, DataOptions options = {});

}  // namespace tarmac
