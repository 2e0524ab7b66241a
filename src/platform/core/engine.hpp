#pragma once
// The engine: clocks, the random source, the log, the running scene, timed sequences, the
// services of the backends (physics, input, rendering, sound, settings) and the frame loop.
//
// One frame, in order:
//   1. systems poll their devices;
//   2. as many fixed physics steps as the elapsed time asks for: components' FixedUpdate,
//      then each system's physics step (the world step, triggers and contacts);
//   3. components' Update (Start runs first for components that have not started);
//   4. sequences waiting for the next frame, for time or for a condition;
//   5. components' LateUpdate, then each system renders;
//   6. sequences waiting for the end of the frame; destroyed objects go; a requested scene
//      switch happens.
// Headless runs use the same loop with a fixed frame duration.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_source.hpp"
#include "platform/core/sequence_scheduler.hpp"
#include "platform/core/time.hpp"

namespace tarmac {

class Engine;

// A backend that takes part in the frame loop. Every hook is optional.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void pollInput(Engine&) {}
    virtual void physicsStep(Engine&, float /*dt*/) {}
    virtual void render(Engine&) {}
    virtual void endFrame(Engine&) {}
};

// An asynchronous scene load, as the caller watches it.
struct SceneLoad {
    // The progress of a scene that is ready and waits for its activation.
    static constexpr float kReady = 0.9f;
    std::string sceneName;
    // Rises to kReady once the scene is ready; 1 once it is active. A load that starts with its
    // activation held back is built a step a frame and rises through the steps.
    float progress = 0;
    // While false the loaded scene waits at kReady instead of replacing the current one.
    bool allowSceneActivation = true;
    bool isDone = false;
};

struct EngineOptions {
    // Frame duration used by frame() without an argument; headless runs set it.
    double fixedFrameDuration = 1.0 / 60.0;
    std::uint64_t seed = 1;
    bool logToStderr = true;
};

class Engine final : private SequenceClock {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return log_; }
    Random& random() { return random_; }
    const Time& time() const { return time_; }
    Time& clockSettings() { return time_; }  // fixed step, time scale and caps
    Scene& scene() { return scene_; }
    SequenceScheduler& sequences() { return sequences_; }
    const EngineOptions& options() const { return options_; }

    // Services are looked up by their class. A service that is also an EngineSystem takes
    // part in the frame loop, in the order the services were provided.
    template <class S>
    S& provide(std::unique_ptr<S> service) {
        S& ref = *service;
        EngineSystem* system = nullptr;
        if constexpr (std::is_base_of_v<EngineSystem, S>) system = service.get();
        services_.push_back(Service{key<S>(), std::shared_ptr<void>(std::move(service))});
        if (system) systems_.push_back(system);
        return ref;
    }
    template <class S>
    S* service() const {
        for (const auto& s : services_)
            if (s.key == key<S>()) return static_cast<S*>(s.object.get());
        return nullptr;
    }

    // One frame of the given duration in seconds (real time), or of the fixed frame duration.
    void frame(double seconds);
    void frame() { frame(options_.fixedFrameDuration); }
    void runFrames(int count);
    // Runs frames until `done()` holds (checked before each frame); false when `maxFrames`
    // frames ran without it.
    bool runUntil(const std::function<bool()>& done, int maxFrames);

    // Scene loading. Loads requested during a frame switch at its end; the objects marked to
    // survive loads stay. An unknown scene is logged and nothing happens.
    void setSceneSource(std::unique_ptr<SceneSource> source);
    SceneSource* sceneSource() const { return source_.get(); }
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);
    // Switches now, outside the frame loop (start-up, tests).
    bool loadSceneNow(std::string_view name);

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    struct Service {
        const void* key;
        std::shared_ptr<void> object;
    };
    template <class S>
    static const void* key() {
        static const char k = 0;
        return &k;
    }
    struct PendingLoad {
        std::string name;
        std::shared_ptr<SceneLoad> operation;  // null for a plain load
        // A load whose activation is held back is built a step a frame, while the current
        // scene runs on, and reports its build's progress.
        std::unique_ptr<SceneBuild> build;
    };

    std::uint64_t frameNumber() const override { return time_.frameCount; }
    double gameTime() const override { return gameTime_; }
    double realTime() const override { return realTime_; }
    bool atEndOfFrame() const override { return atEndOfFrame_; }

    std::string resolveScene(std::string_view name, int buildIndex);
    // Queues a load of a resolved scene name; false (nothing queued) for an empty name.
    bool queueLoad(std::string resolved, std::shared_ptr<SceneLoad> operation);
    void processLoads();
    bool switchTo(const std::string& name);
    void adoptScene(const std::string& name, std::vector<std::unique_ptr<SceneObject>> roots);
    // One step of a held-back load's build; false when the load is over (switched or failed).
    bool stepHeldLoad(PendingLoad& load);

    EngineOptions options_;
    Log log_;
    Random random_;
    Time time_;
    double gameTime_ = 0;
    double realTime_ = 0;
    double fixedTime_ = 0;
    double accumulator_ = 0;
    bool atEndOfFrame_ = false;
    bool quitRequested_ = false;
    SequenceScheduler sequences_{*this, log_};
    std::vector<Service> services_;
    std::vector<EngineSystem*> systems_;
    std::unique_ptr<SceneSource> source_;
    std::vector<PendingLoad> loads_;
    Scene scene_{*this};  // last: torn down first, while the services still exist
};

}  // namespace tarmac
