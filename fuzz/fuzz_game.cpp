/*
 * Keeps a single game in a function-local static, so the first call pays for the setup and later
 * calls get the same engine.
 */
#include "fuzz_game.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/game_components.hpp"
#include "app/game_setup.hpp"

namespace tarmac::fuzz {
namespace {

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarmac-fuzz-XXXXXX").string();
        // mkdtemp fills in the X's in place, so pattern then holds the created folder's name.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~TempFolder() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

struct World {
    TempFolder folder;  // outlives the game, whose store is inside it
    app::Game game;
    World() {
        app::GameSetupOptions options;
        options.headless = true;
        options.presentation = false;
        options.logToStderr = false;
        options.dataDir = folder.path.string();
        game = app::createGame(options, app::registerGameComponents);
    }
};

}  // namespace

Engine& headlessGame() {
    static World instance;
    return *instance.game.engine;
}

}  // namespace tarmac::fuzz
