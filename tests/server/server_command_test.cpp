// tarmac-server's command line.
#include <gtest/gtest.h>

#include "app/server_options.hpp"

namespace tarmac::app {
namespace {

// The table checks that each line is accepted or refused with the right message. The two calls
// after it check that accepted values land in the right fields.
TEST(ServerCommand, OptionsAndTheirMistakes) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: accepted
    };
    const Case cases[] = {
        {{}, ""},
        {{"--port", "28000", "--max-rooms", "5"}, ""},
        {{"--bots", "--server", "10.0.0.2:28000", "--rooms", "3", "--players", "2", "--rate", "20", "--seconds", "4"}, ""},
        {{"--port"}, "--port needs a whole number from 1 to 65535"},
        {{"--port", "70000"}, "--port needs a whole number from 1 to 65535, got \"70000\""},
        {{"--max-rooms", "0"}, "--max-rooms needs a whole number from 1 to 100000, got \"0\""},
        {{"--players", "17"}, "--players needs a whole number from 1 to 16, got \"17\""},
        {{"--server", "nohost:"}, "server address 'nohost:': the port is not a number from 1 to 65535 (expected HOST:PORT)"},
        {{"--server"}, "--server needs HOST:PORT"},
        {{"--verbose"}, "unknown option '--verbose' (tarmac-server --help lists them)"},
    };
    for (const Case& k : cases) {
        std::string error;
        const auto command = parseServerCommand(k.args, error);
        // A command comes back exactly when no error is expected, so a mistake can never give a
        // half-filled one.
        EXPECT_EQ(command.has_value(), k.error.empty()) << k.error;
        // Only the beginning is compared, as long as the expected text, so a message may say more.
        // For accepted lines that length is 0 and this check holds by itself.
        EXPECT_EQ(error.substr(0, k.error.size()), k.error);
    }
    std::string error;
    const auto served = parseServerCommand({"--port", "28000", "--max-rooms", "5"}, error);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->port, 28000);
    EXPECT_EQ(served->maxRooms, 5);
    // Without --bots the program serves.
    EXPECT_FALSE(served->bots);
    const auto bots = parseServerCommand({"--bots", "--server", "10.0.0.2:28000", "--rooms", "3", "--seconds", "4"}, error);
    ASSERT_TRUE(bots);
    EXPECT_TRUE(bots->bots);
    EXPECT_EQ(bots->botOptions.server, "10.0.0.2:28000");
    EXPECT_EQ(bots->botOptions.rooms, 3);
    EXPECT_EQ(bots->botOptions.seconds, 4.0);
    // --players was not given in this line, so 4 is the default.
    EXPECT_EQ(bots->botOptions.playersPerRoom, 4);
}

}  // namespace
}  // namespace tarmac::app
