/*
 * Checks the text a host answers with and the search that collects such answers over the loopback
 * address. The test drives both sides itself: `ask()` sends the question, then host and search are
 * pumped in turn until the answers are in.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/net/lan_discovery.hpp"

namespace tarmac::net {
namespace {

TEST(LanDiscovery, AnswersAreReadBackOrRefused) {
    struct Case {
        std::string text;
        bool ok;
        std::uint16_t port;
        std::string name;
    };
    // An accepted answer has a 1 after the first word, a port from 1 to 65535 and a name that is
    // neither empty nor broken by a control character. The question itself must not pass as an
    // answer.
    const Case cases[] = {
        {discoveryAnswer(27960, "Ann's game"), true, 27960, "Ann's game"},
        {"tarmac! 1 80 x", true, 80, "x"},
        {"tarmac! 2 80 x", false, 0, ""},
        {"tarmac! 1 0 x", false, 0, ""},
        {"tarmac! 1 70000 x", false, 0, ""},
        {"tarmac! 1 80", false, 0, ""},
        {"tarmac! 1 80 ", false, 0, ""},
        {"tarmac! 1 80 bad\nname", false, 0, ""},
        {discoveryQuestion(), false, 0, ""},
    };
    for (const Case& k : cases) {
        std::uint16_t port = 0;
        std::string name;
        EXPECT_EQ(readDiscoveryAnswer(k.text, port, name), k.ok) << k.text;
        if (k.ok) {
            EXPECT_EQ(port, k.port);
            EXPECT_EQ(name, k.name);
        }
    }
}

TEST(LanDiscovery, ASearchFindsEachHostOnce) {
    // Port 0 lets the system pick a free port to listen on, which `port()` then tells the search;
    // 30001 is only the game port carried in the answer.
    LanAnnouncer first(30001, "First", 0);
    LanAnnouncer second(30002, "Second", 0);
    LanSearch toFirst(first.port(), "127.0.0.1");
    LanSearch toSecond(second.port(), "127.0.0.1");
    std::vector<LanGame> found;
    // One deadline for all rounds, so a lost answer ends in a failed size check and not in an
    // endless loop.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (int round = 0; round < 3; ++round) {  // asked three times, listed once
        toFirst.ask();
        toSecond.ask();
        while (std::chrono::steady_clock::now() < end) {
            first.pump();
            second.pump();
            for (LanSearch* s : {&toFirst, &toSecond})
                for (const LanGame& g : s->pump()) found.push_back(g);
            // Ends the wait of this round only; the later rounds ask again, and a host reported
            // twice would break the size check.
            if (found.size() >= 2) break;
        }
    }
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], (LanGame{"127.0.0.1", 30001, "First"}));
    EXPECT_EQ(found[1], (LanGame{"127.0.0.1", 30002, "Second"}));
}

}  // namespace
}  // namespace tarmac::net
