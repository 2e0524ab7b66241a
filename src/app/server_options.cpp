/*
 * Turns the arguments of tarmac-server into a ServerCommand and holds the usage text. The parser
 * walks the arguments once from left to right, starting from the struct's defaults and overwriting
 * a field for each option, so the last of a repeated option wins. The first bad argument ends the
 * parse with a message in `error` and no command. Options of both modes are accepted together;
 * main() picks the mode afterwards.
 */
#include "app/server_options.hpp"

#include "app/whole_number.hpp"
#include "platform/net/server_address.hpp"

namespace tarmac::app {

// The defaults quoted here are plain text, separate from the initialisers in ServerCommand, so a
// changed port or room default has to be edited in both places.
const char* serverUsage() {
    return "usage: tarmac-server [--port P] [--max-rooms N]\n"
           "       tarmac-server --bots [--server HOST:PORT] [--rooms R] [--players N] [--rate S] [--seconds T]\n"
           "\n"
           "Runs the room service of tarmac's online game on UDP port P (default 27960) and prints one\n"
           "line per connection and room event; SIGINT or SIGTERM stops it.\n"
           "  --port P        UDP port to listen on, 1 to 65535\n"
           "  --max-rooms N   rooms the server holds at once (default 1000)\n"
           "  --bots          the load client: R rooms (default 200) of N players (default 4) on the server\n"
           "                  at HOST:PORT (default 127.0.0.1:27960), each streaming S car states a second\n"
           "                  (default 12) for T seconds (default 10); prints what arrived\n"
           "  --help          this text\n";
}

std::optional<ServerCommand> parseServerCommand(const std::vector<std::string>& args, std::string& error) {
    ServerCommand command;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Null when the option is the last argument. Whatever comes next counts as the value, even
        // another option: in `--port --bots` the port is given "--bots" and refused as a number.
        const std::string* value = i + 1 < args.size() ? &args[i + 1] : nullptr;
        std::uint64_t n = 0;
        // Reads the value into `n` and steps `i` over it: for `--port 8080` at i = 0 it leaves n =
        // 8080 and i = 1, and the loop moves on to 2. The missing value is reported here because
        // readNumberOption leaves `error` alone when given null.
        auto number = [&](std::uint64_t lo, std::uint64_t hi) {
            if (!value) error = a + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
            const bool ok = readNumberOption(a, value, lo, hi, n, error);
            ++i;
            return ok;
        };
        if (a == "--help" || a == "-h") {
            command.help = true;
        } else if (a == "--port") {
            // The upper bound is the largest value a 16-bit port holds, so the cast below loses
            // nothing; without it 70000 would wrap to 4464.
            if (!number(1, 65535)) return std::nullopt;
            command.port = static_cast<std::uint16_t>(n);
        } else if (a == "--max-rooms") {
            if (!number(1, 100000)) return std::nullopt;
            command.maxRooms = static_cast<int>(n);
        } else if (a == "--bots") {
            command.bots = true;
        } else if (a == "--rooms") {
            if (!number(1, 10000)) return std::nullopt;
            command.botOptions.rooms = static_cast<int>(n);
        } else if (a == "--players") {
            if (!number(1, 16)) return std::nullopt;
            command.botOptions.playersPerRoom = static_cast<int>(n);
        } else if (a == "--rate") {
            if (!number(1, 100)) return std::nullopt;
            command.botOptions.statesPerSecond = static_cast<int>(n);
        } else if (a == "--seconds") {
            if (!number(1, 3600)) return std::nullopt;
            command.botOptions.seconds = static_cast<double>(n);
        } else if (a == "--server") {
            if (!value) {
                error = "--server needs HOST:PORT";
                return std::nullopt;
            }
            // Parsed only to refuse a malformed address early, with the parser's own message; the
            // option keeps the text. This branch does not use number(), so it steps over the value
            // itself.
            if (!net::parseServerAddress(*value, &error)) return std::nullopt;
            command.botOptions.server = *value;
            ++i;
        } else {
            error = "unknown option '" + a + "' (tarmac-server --help lists them)";
            return std::nullopt;
        }
    }
    return command;
}

}  // namespace tarmac::app
