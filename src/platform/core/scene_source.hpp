#pragma once
// Where the engine's scenes come from: the scene list of the build and the builder of each
// scene's objects (the data layer provides it).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarmac {

class SceneObject;

// A scene built a step at a time, so that a load whose activation is held back can show its
// real progress between frames. Each step runs inside one frame's end.
class SceneBuild {
public:
    virtual ~SceneBuild() = default;
    // Does the next step; false when the build failed (the error is logged).
    virtual bool step() = 0;
    virtual bool finished() const = 0;
    // Share of the work done, 0 .. 1.
    virtual float progress() const = 0;
    // The roots, once finished.
    virtual std::vector<std::unique_ptr<SceneObject>> takeRoots() = 0;
};

class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual int sceneCount() const = 0;
    // Name of the scene at a build index, or "" when out of range.
    virtual std::string sceneName(int index) const = 0;
    // Build index of a scene, or -1 when the build has no such scene.
    virtual int sceneIndex(std::string_view name) const = 0;
    // Builds the objects of a scene as roots that are not yet alive; false (with the error
    // logged) when the scene cannot be built.
    virtual bool buildScene(std::string_view name, std::vector<std::unique_ptr<SceneObject>>& roots) = 0;
    // The same build in steps; by default a single step of buildScene.
    virtual std::unique_ptr<SceneBuild> startBuild(std::string_view name);
};

}  // namespace tarmac
