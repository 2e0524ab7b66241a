#pragma once
// Builds the running game: the engine with every service in the order the frame needs them
// (settings, data, input, physics, sound, interface, rendering), every component class and
// the built-in assets.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/engine.hpp"

namespace tarmac {
class ComponentRegistry;
class ScriptedInput;
namespace render {
class Renderer;
}
}  // namespace tarmac

namespace tarmac::app {

struct GameSetupOptions {
    bool headless = false;           // null renderer, silent sound, scripted input only
    std::optional<std::string> dataDir;
    std::filesystem::path contentDir;  // empty: found the usual way
    std::uint64_t seed = 1;
    double fixedFrameDuration = 1.0 / 60.0;
    int width = 1280;
    int height = 720;
    bool logToStderr = true;
    // Log lines below this level are dropped, neither kept nor printed.
    LogLevel logFrom = LogLevel::Debug;
    // Off for headless races run only for their results: no draw list is filled and the
    // cameras' pictures are not planned (the components still set their texts).
    bool presentation = true;
    // The quality level of this run; nothing: the stored one (chosen by a warm-up at first start).
    std::optional<int> qualityLevel;
    bool showFps = false;  // the frame counter shown whatever the store says
};

struct Game {
    std::unique_ptr<Engine> engine;
    render::Renderer* renderer = nullptr;  // null when no window could be opened
    ScriptedInput* scripted = nullptr;     // always present: tests, autopilot and demos drive it
    bool windowed = false;
};

// Adds the component classes of every game module; set by the game's own executables, so the
// setup does not depend on the game folders.
using RegisterGameComponents = std::function<void(ComponentRegistry&)>;

Game createGame(const GameSetupOptions& options, const RegisterGameComponents& registerGame = {});

}  // namespace tarmac::app
