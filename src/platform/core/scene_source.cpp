/*
 * Wraps a source's buildScene in a one-step build, so progress jumps straight from 0 to 1.
 */
#include "platform/core/scene_source.hpp"

#include "platform/core/scene_object.hpp"

namespace tarmac {

namespace {

class WholeBuild final : public SceneBuild {
public:
    WholeBuild(SceneSource& source, std::string name) : source_(source), name_(std::move(name)) {}
    bool step() override {
        // Set before the build runs, so a failed build also counts as finished; only the returned
        // false reveals the failure.
        finished_ = true;
        return source_.buildScene(name_, roots_);
    }
    bool finished() const override { return finished_; }
    float progress() const override { return finished_ ? 1.0f : 0.0f; }
    std::vector<std::unique_ptr<SceneObject>> takeRoots() override { return std::move(roots_); }

private:
    // Not owned: the source must outlive this build.
    SceneSource& source_;
    std::string name_;
    bool finished_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace

std::unique_ptr<SceneBuild> SceneSource::startBuild(std::string_view name) {
    return std::make_unique<WholeBuild>(*this, std::string(name));
}

}  // namespace tarmac
