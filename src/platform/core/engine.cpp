/*
 * Drives the running game one frame at a time and replaces the scene between frames. Each call to
 * frame advances the real, game and fixed clocks, then runs the provided systems, the scene's
 * hooks and the waiting sequences in a set order, publishing the current times through the shared
 * Time as it goes. Load requests are checked against the scene source and queued; the queue is
 * looked at once the rest of the frame is over, so hooks finish in the scene they began in. A
 * scene source must be set before a load can be queued.
 */
#include "platform/core/engine.hpp"

#include <algorithm>

namespace tarmac {

Engine::Engine(EngineOptions options)
    : options_(options), log_(4096, options.logToStderr), random_(options.seed) {}

Engine::~Engine() {
    // Tear the scene down while the services and the scheduler still exist.
    scene_.clear();
}

void Engine::frame(double seconds) {
    if (seconds < 0) seconds = 0;
    time_.unscaledDeltaTime = static_cast<float>(seconds);
    realTime_ += seconds;
    time_.unscaledTime = static_cast<float>(realTime_);
    // Real time above counts the whole frame, while game time and physics get the capped, scaled
    // part. With a cap of 0.1 and a scale of 0.5, a 2 second stall moves game time by 0.05.
    const double capped = std::min<double>(seconds, time_.maximumDeltaTime);
    const double scaled = capped * time_.timeScale;
    gameTime_ += scaled;
    ++time_.frameCount;

    // 1. devices
    for (auto* s : systems_) s->pollInput(*this);

    // 2. fixed physics steps
    accumulator_ += scaled;
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    // A little slack so that float frame durations equal to the step do not drift a step.
    while (step > 0 && accumulator_ + 1e-9 >= step && steps < time_.maxPhysicsStepsPerFrame) {
        accumulator_ -= step;
        fixedTime_ += step;
        ++steps;
        time_.inFixedStep = true;
        time_.deltaTime = static_cast<float>(step);
        // During a step, hooks read the fixed clock as the current time; the frame's own values
        // are put back after the loop, before Update.
        time_.time = time_.fixedTime = static_cast<float>(fixedTime_);
        // Runs inside the loop so that components added by one step get their Start before the
        // next.
        scene_.runPendingStarts();
        scene_.runFixedUpdate();
        for (auto* s : systems_) s->physicsStep(*this, static_cast<float>(step));
    }
    // Drops the backlog when the step limit is reached, or slow frames would pile up ever more
    // steps. With a step of 0.02, a limit of 5 and 0.3 accumulated, 0.2 is left after the loop and
    // is cut to 0.02, one step for the next frame.
    if (steps == time_.maxPhysicsStepsPerFrame) accumulator_ = std::min(accumulator_, step);
    time_.inFixedStep = false;
    time_.deltaTime = static_cast<float>(scaled);
    time_.time = static_cast<float>(gameTime_);

    // 3. frame hooks, 4. sequences
    scene_.runPendingStarts();
    scene_.runUpdate();
    sequences_.resumeFrame();

    // 5. late hooks and rendering
    scene_.runLateUpdate();
    for (auto* s : systems_) s->render(*this);

    // 6. end of frame
    atEndOfFrame_ = true;
    sequences_.resumeEndOfFrame();
    atEndOfFrame_ = false;
    scene_.processDestroyed();
    for (auto* s : systems_) s->endFrame(*this);
    processLoads();
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count && !quitRequested_; ++i) frame();
}

bool Engine::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        frame();
    }
    // Checks once more so that a condition met by the last permitted frame still counts.
    return done();
}

void Engine::setSceneSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }

std::string Engine::resolveScene(std::string_view name, int buildIndex) {
    if (!source_) {
        log_.error("No scene list: cannot load a scene");
        return {};
    }
    // Callers that load by name pass -1 as the index, and callers that load by index pass an empty
    // name. An empty result means failure, already logged here.
    if (buildIndex >= 0 || name.empty()) {
        std::string found = source_->sceneName(buildIndex);
        if (found.empty()) log_.error("No scene with build index " + std::to_string(buildIndex) + " in the scene list");
        return found;
    }
    if (source_->sceneIndex(name) < 0) {
        log_.error("No scene named \"" + std::string(name) + "\" in the scene list");
        return {};
    }
    return std::string(name);
}

bool Engine::queueLoad(std::string resolved, std::shared_ptr<SceneLoad> operation) {
    if (resolved.empty()) return false;
    if (operation) operation->sceneName = resolved;
    loads_.push_back({std::move(resolved), std::move(operation), nullptr});
    return true;
}

bool Engine::loadScene(std::string_view name) { return queueLoad(resolveScene(name, -1), nullptr); }
bool Engine::loadScene(int buildIndex) { return queueLoad(resolveScene({}, buildIndex), nullptr); }

// The queue and the caller share the operation, so the caller can change allowSceneActivation
// while the load waits. Returns null when the scene can't be resolved.
std::shared_ptr<SceneLoad> Engine::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoad>();
    return queueLoad(resolveScene(name, -1), op) ? op : nullptr;
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(int buildIndex) {
    auto op = std::make_shared<SceneLoad>();
    return queueLoad(resolveScene({}, buildIndex), op) ? op : nullptr;
}

bool Engine::loadSceneNow(std::string_view name) {
    std::string resolved = resolveScene(name, -1);
    return !resolved.empty() && switchTo(resolved);
}

void Engine::processLoads() {
    // At most one switch per frame, in the order the loads were asked for.
    while (!loads_.empty()) {
        PendingLoad& load = loads_.front();
        // Once a stepped build exists the load stays on this path, even if activation is allowed
        // later, so the work done is kept. Until it ends, it holds back the loads queued behind
        // it.
        if (load.operation && (load.build || !load.operation->allowSceneActivation)) {
            if (stepHeldLoad(load)) return;
            loads_.erase(loads_.begin());
            return;
        }
        if (load.operation) {
            if (load.operation->progress < SceneLoad::kReady) load.operation->progress = SceneLoad::kReady;
            if (!load.operation->allowSceneActivation) return;
        }
        // Moved out of the queue before switching, since a load requested during the switch would
        // grow loads_ and invalidate the reference.
        PendingLoad taken = std::move(load);
        loads_.erase(loads_.begin());
        switchTo(taken.name);
        if (taken.operation) {
            taken.operation->progress = 1.0f;
            taken.operation->isDone = true;
        }
        return;
    }
}

bool Engine::stepHeldLoad(PendingLoad& load) {
    SceneLoad& operation = *load.operation;
    if (!load.build) {
        // The frame that asked for the load shows it at 0; the work starts at the next.
        load.build = source_->startBuild(load.name);
        return true;
    }
    // A finished build isn't stepped again while it waits for activation. On failure isDone is set
    // but progress stays where the last step left it.
    if (!load.build->finished() && !load.build->step()) {
        log_.error("Scene \"" + load.name + "\" could not be built; staying in the current scene");
        operation.isDone = true;
        return false;
    }
    // Scales the build's share into the range below kReady: a half-finished build shows 0.45.
    operation.progress = SceneLoad::kReady * load.build->progress();
    if (!load.build->finished() || !operation.allowSceneActivation) return true;
    adoptScene(load.name, load.build->takeRoots());
    operation.progress = 1.0f;
    operation.isDone = true;
    return false;
}

bool Engine::switchTo(const std::string& name) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    // The new roots are built in full before the current scene is touched, so a failed build
    // leaves it running.
    if (!source_->buildScene(name, roots)) {
        log_.error("Scene \"" + name + "\" could not be built; staying in the current scene");
        return false;
    }
    adoptScene(name, std::move(roots));
    return true;
}

void Engine::adoptScene(const std::string& name, std::vector<std::unique_ptr<SceneObject>> roots) {
    // The old scene goes first, and the new name and index are set before the new roots arrive.
    scene_.unloadForSceneChange();
    scene_.setLoaded(name, source_->sceneIndex(name));
    scene_.adoptAll(std::move(roots));
}

}  // namespace tarmac
