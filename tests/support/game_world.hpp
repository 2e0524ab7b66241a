#pragma once
// The test world around a whole game on the shipped content: the engine the game's own set-up
// builds (settings in a fresh directory, the data layer with the content's scenes and
// templates, scripted input, physics, silent sound, the interface, a null renderer unless a
// window is asked for) with the component classes the test gives it. Steps, the log and the
// services read as in support/world.hpp.
//
//   #include "app/game_components.hpp"
//   #include "support/game_world.hpp"
//
//   TEST(Speedway, LoadsAndRunsWithoutErrors) {
//       test::GameWorld world({.seed = 4, .components = app::registerGameComponents});
//       ASSERT_TRUE(world.engine.loadSceneNow("Speedway")) << world.errors();
//       world.seconds(5);
//       EXPECT_EQ(world.errors(), "");
//   }
//
// Only tests that link the game set-up (tarmac_game_setup) may include it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/game_setup.hpp"
#include "platform/data/template_library.hpp"
#include "support/world.hpp"

namespace tarmac::test {

struct GameWorldOptions {
    std::uint64_t seed = 1;
    double step = 0.02;
    bool headless = true;      // off: a window where a display allows one
    bool presentation = true;  // off: no draw list nor camera pictures, as results-only races run
    // Empty: the content folder found the usual way (TARMAC_CONTENT_DIR, else the source tree's).
    std::filesystem::path contentDir{};
    app::RegisterGameComponents components{};
    // Pictures are drawn at one level whatever a fresh store's warm-up would measure here.
    std::optional<int> qualityLevel = 2;
};

// The tracks the content ships.
inline const std::vector<std::string> kShippedTracks{"Speedway", "Hairpins", "Hillside", "Dunes"};

// The content folder of the source tree.
inline std::filesystem::path sourceContentDir() { return std::filesystem::path(TARMAC_SOURCE_DIR) / "content"; }

namespace detail {

// The game, built before the world that wraps its engine (bases are built in order).
struct GameParts {
    explicit GameParts(const GameWorldOptions& options) : game(app::createGame(setup(options), options.components)) {}

    app::GameSetupOptions setup(const GameWorldOptions& options) const {
        app::GameSetupOptions s;
        s.headless = options.headless;
        s.dataDir = dataDir.path().string();
        s.contentDir = options.contentDir;
        s.seed = options.seed;
        s.fixedFrameDuration = options.step;
        s.logToStderr = false;
        s.presentation = options.presentation;
        s.qualityLevel = options.qualityLevel;
        return s;
    }

    TempDir dataDir;
    app::Game game;
};

}  // namespace detail

class GameWorld : private detail::GameParts, public World {
public:
    explicit GameWorld(const GameWorldOptions& options)
        : GameParts(options), World(*game.engine, game.scripted, dataDir) {}

    // The renderer, whether a window opened, the scripted device.
    using detail::GameParts::game;

    TemplateLibrary& templates() const { return *engine.service<TemplateLibrary>(); }
};

}  // namespace tarmac::test
