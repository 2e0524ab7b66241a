#pragma once
// Command line of the `tarmac` executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarmac::app {

struct AppOptions {
    bool help = false;
    bool headless = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> screenshot;
    int frames = -1;  // -1: run until the window closes (headless: a short demo)
    std::uint64_t seed = 1;
    std::optional<int> qualityLevel;  // --quality: this run only, the stored choice stays
    bool showFps = false;
    std::optional<std::string> server;  // --server HOST:PORT, checked; kept as the room server to join
    bool host = false;                  // --host: run a room server in the game for the local network
    std::string scene;  // scene to start in; empty: the build's start scene
};

struct ParseResult {
    AppOptions options;
    std::string error;  // empty when the command line was understood
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace tarmac::app
