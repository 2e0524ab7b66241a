#pragma once
// A scene list built in code, for tests of scene loading: each scene is one root named after
// it (name + "_Root"), `decorate` adds what a test needs on that root, and every build of
// each scene is counted.
//
//   auto scenes = std::make_unique<test::NamedScenes>(std::vector<std::string>{"Start", "Menu"});
//   test::NamedScenes& build = *scenes;
//   engine.setSceneSource(std::move(scenes));   // ... build.builds["Menu"] == 1
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene_object.hpp"
#include "platform/core/scene_source.hpp"

namespace tarmac::test {

class NamedScenes : public SceneSource {
public:
    using Decorate = std::function<void(std::string_view scene, SceneObject& root)>;
    explicit NamedScenes(std::vector<std::string> list, Decorate decorate = {})
        : names(std::move(list)), decorate_(std::move(decorate)) {}

    std::vector<std::string> names;
    std::map<std::string, int, std::less<>> builds;

    int sceneCount() const override { return static_cast<int>(names.size()); }
    std::string sceneName(int i) const override {
        return i >= 0 && i < sceneCount() ? names[static_cast<std::size_t>(i)] : "";
    }
    int sceneIndex(std::string_view n) const override {
        for (int i = 0; i < sceneCount(); ++i)
            if (names[static_cast<std::size_t>(i)] == n) return i;
        return -1;
    }
    bool buildScene(std::string_view name, std::vector<std::unique_ptr<SceneObject>>& roots) override {
        ++builds[std::string(name)];
        auto root = std::make_unique<SceneObject>(std::string(name) + "_Root");
        if (decorate_) decorate_(name, *root);
        roots.push_back(std::move(root));
        return true;
    }

private:
    Decorate decorate_;
};

}  // namespace tarmac::test
