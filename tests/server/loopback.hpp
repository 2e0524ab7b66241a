#pragma once
// A room server and its clients in one test process over loopback, all pumped by the test's
// thread: `until(condition)` services the server and polls every client until the condition
// holds or the deadline passes. Every event a client received is kept, in order.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/net/net_client.hpp"
#include "server/server.hpp"

namespace tarmac::test {

struct TestClient {
    net::NetClient net;
    std::vector<net::NetEvent> events;

    template <class E>
    std::vector<E> all() const {
        std::vector<E> out;
        for (const net::NetEvent& e : events)
            if (const E* found = std::get_if<E>(&e)) out.push_back(*found);
        return out;
    }
    template <class E>
    bool got() const {
        return !all<E>().empty();
    }
};

class Loopback {
public:
    explicit Loopback(server::ServerOptions options = {}) : server_(std::make_unique<server::Server>(options, log)) {}

    Log log{100000, false};

    server::Server& server() { return *server_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(server_->port()); }

    // A client connected and welcomed (the test fails otherwise).
    TestClient& connect(const std::string& nickname, std::optional<net::FaultSettings> faults = std::nullopt) {
        TestClient& c = *clients_.emplace_back(std::make_unique<TestClient>());
        net::ClientSettings settings;
        settings.serverAddress = address();
        settings.faults = faults;
        c.net.setAutomaticallySyncScene(true);
        c.net.connect(settings, nickname);
        EXPECT_TRUE(until([&] { return c.got<net::event::ConnectedToServer>(); })) << nickname << " was not welcomed";
        return c;
    }

    // A client in a room: created when `create`, else joined; true once it is in.
    bool enter(TestClient& c, const std::string& room, bool create, int maxPlayers = 4) {
        if (create) {
            net::RoomOptions options;
            options.maxPlayers = maxPlayers;
            c.net.createRoom(room, options);
        } else {
            c.net.joinRoom(room);
        }
        return until([&] { return c.net.inRoom(); });
    }

    void pump() {
        server_->service(0);
        for (auto& c : clients_)
            for (net::NetEvent& e : c->net.poll()) c->events.push_back(std::move(e));
    }

    bool until(const std::function<bool()>& condition, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < end) {
            pump();
            if (condition()) return true;
        }
        return condition();
    }

    // Pumps for a while, so that what should not arrive has had its chance to.
    void settle(std::chrono::milliseconds time = std::chrono::milliseconds(100)) {
        until([] { return false; }, time);
    }

    void drop(TestClient& c) {
        std::erase_if(clients_, [&](const std::unique_ptr<TestClient>& p) { return p.get() == &c; });
    }

private:
    std::unique_ptr<server::Server> server_;
    std::vector<std::unique_ptr<TestClient>> clients_;
};

}  // namespace tarmac::test
