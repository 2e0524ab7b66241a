#pragma once
// The command line of tarmac-server.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/load_bots.hpp"

namespace tarmac::app {

struct ServerCommand {
    bool help = false;
    std::uint16_t port = 27960;
    int maxRooms = 1000;
    bool bots = false;  // run the load client against `botOptions.server` instead of serving
    server::BotOptions botOptions;
};

// The command, or nothing with `error` set.
std::optional<ServerCommand> parseServerCommand(const std::vector<std::string>& args, std::string& error);
const char* serverUsage();

}  // namespace tarmac::app
