// `tarmac --host`: the room server starts on a thread of the game, the game's own client is
// pointed at it, and a port already taken is reported instead of a second server.
#include <gtest/gtest.h>

#include <chrono>

#include "app/host_server.hpp"
#include "platform/net/lan_discovery.hpp"
#include "platform/settings/settings_store.hpp"
#include "support/world.hpp"

namespace tarmac::app {
namespace {

TEST(HostOnLocalNetwork, TheGameHostsAServerItsClientJoinsAndTheNetworkFinds) {
    test::World world({.store = test::StoreIn::Memory, .physics = false, .audio = false, .ui = false});
    auto hosted = hostOnLocalNetwork(world.engine, 0, 0);
    ASSERT_TRUE(hosted);
    EXPECT_EQ(world.store().getString(net::kServerAddressKey), "127.0.0.1:" + std::to_string(hosted->port()));

    net::LanSearch search(hosted->discoveryPort(), "127.0.0.1");
    search.ask();
    std::vector<net::LanGame> found;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (found.empty() && std::chrono::steady_clock::now() < end) found = search.pump();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].port, hosted->port());

    // A second host on the same port: refused, and the stored address stays the first one's.
    EXPECT_FALSE(hostOnLocalNetwork(world.engine, hosted->port(), 0));
    EXPECT_EQ(world.store().getString(net::kServerAddressKey), "127.0.0.1:" + std::to_string(hosted->port()));
}

}  // namespace
}  // namespace tarmac::app
