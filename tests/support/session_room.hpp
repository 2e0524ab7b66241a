#pragma once
// A test world's own room session (net::NetSession, as the game has one) in a room of a room
// server in the same process, with raw clients playing the other players; everything is
// pumped by the test's thread. Views can be made owned by this world's player or by another
// one, so components that ask a network view who owns it see a real room.
//
//   test::World world;
//   test::SessionInRoom room(world, "Ann", {"Bob"});   // Ann (this world) is the master
//   view.assign(room.viewOwnedHere());
//   other.assign(room.viewOwnedBy(room.other("Bob")));
//   room.until([&] { return ...; });
//
// Links tarmac_server (the server) next to the game.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/net_session.hpp"
#include "server/loopback.hpp"
#include "support/world.hpp"

namespace tarmac::test {

class SessionInRoom {
    World& world_;

public:
    // This world's session connects as `nickname` and creates the room (so it is the master);
    // each of `others` joins it after.
    SessionInRoom(World& world, const std::string& nickname, const std::vector<std::string>& others)
        : world_(world), session(net::NetSession::install(world.engine)) {
        session.setServerAddress(loop.address());
        session.client().setAutomaticallySyncScene(true);
        EXPECT_TRUE(session.connect(nickname));
        EXPECT_TRUE(until([&] { return session.client().state() == net::ConnectionState::Connected ||
                                       session.client().state() == net::ConnectionState::InLobby; }))
            << nickname << " was not welcomed";
        session.client().createRoom("Room", {.maxPlayers = 8});
        EXPECT_TRUE(until([&] { return session.client().inRoom(); })) << nickname << " has no room";
        for (const std::string& name : others) {
            TestClient& c = loop.connect(name);
            EXPECT_TRUE(loop.enter(c, "Room", false)) << name << " did not join";
            others_.push_back(&c);
        }
        const std::size_t players = others.size() + 1;
        EXPECT_TRUE(until([&] { return session.client().players().size() == players; }));
    }

    Loopback loop;
    net::NetSession& session;

    TestClient& other(const std::string& nickname) const {
        for (TestClient* c : others_)
            if (c->net.nickname() == nickname) return *c;
        ADD_FAILURE() << "no player " << nickname;
        return *others_.front();
    }

    // Serves the server and the raw clients and polls this world's session (no frame runs).
    void pump() {
        loop.pump();
        session.pollInput(world_.engine);
    }
    bool until(const std::function<bool()>& condition, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        return loop.until([&] {
            session.pollInput(world_.engine);
            return condition();
        }, deadline);
    }

    // A network-created view of this world's player, and one of another player that this
    // world's session knows of (no object is made for it here: the test's object takes it).
    std::uint32_t viewOwnedHere() { return session.client().instantiate("StandIn", {0, 0, 0}, {1, 0, 0, 0}).id; }
    std::uint32_t viewOwnedBy(TestClient& owner) {
        const std::uint32_t id = owner.net.instantiate("StandIn", {0, 0, 0}, {1, 0, 0, 0}).id;
        EXPECT_TRUE(until([&] { return session.client().view(id) != nullptr; })) << "view " << id << " never came";
        return id;
    }

private:
    std::vector<TestClient*> others_;
};

}  // namespace tarmac::test
