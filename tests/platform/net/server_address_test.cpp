/*
 * Runs a table of accepted and rejected texts through parseServerAddress and compares both the
 * address and the exact error message.
 */
#include <gtest/gtest.h>

#include "platform/net/server_address.hpp"

namespace tarmac::net {
namespace {

TEST(ServerAddress, HostAndPort) {
    struct Case {
        std::string text;
        std::optional<ServerAddress> address;
        std::string error;
    };
    // Without a colon the port falls back to kDefaultServerPort, but a colon with nothing after it
    // is an error. Ports 0 and 65536 sit just outside the range, and 12x must not pass as 12.
    const Case cases[] = {
        {"127.0.0.1:27960", ServerAddress{"127.0.0.1", 27960}, ""},
        {"game.example.org:1", ServerAddress{"game.example.org", 1}, ""},
        {"lan-host", ServerAddress{"lan-host", kDefaultServerPort}, ""},
        {":27960", std::nullopt, "server address ':27960': no host (expected HOST:PORT)"},
        {"host:", std::nullopt, "server address 'host:': the port is not a number from 1 to 65535 (expected HOST:PORT)"},
        {"host:65536", std::nullopt, "server address 'host:65536': the port is not a number from 1 to 65535 (expected HOST:PORT)"},
        {"host:0", std::nullopt, "server address 'host:0': the port is not a number from 1 to 65535 (expected HOST:PORT)"},
        {"host:12x", std::nullopt, "server address 'host:12x': the port is not a number from 1 to 65535 (expected HOST:PORT)"},
        {"ho st:1", std::nullopt, "server address 'ho st:1': the host holds ' ' (expected HOST:PORT)"},
    };
    for (const Case& k : cases) {
        // Fresh for each row, so an earlier row's message can't carry over: accepted texts must
        // leave it empty.
        std::string error;
        EXPECT_EQ(parseServerAddress(k.text, &error), k.address) << k.text;
        EXPECT_EQ(error, k.error) << k.text;
    }
    // Checks only that the default parses, not which host or port it gives.
    EXPECT_TRUE(parseServerAddress(kDefaultServerAddress));
}

}  // namespace
}  // namespace tarmac::net
