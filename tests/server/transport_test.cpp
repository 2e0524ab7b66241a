// The room service over a bad transport and through real sockets: 10 % of the datagrams lost
// and 150 ms added, on the client's side or the server's; a client that vanishes; a client of
// another protocol version; the server as a process of its own.
#include <gtest/gtest.h>

#include <enet/enet.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/net/lan_discovery.hpp"
#include "platform/net/protocol.hpp"
#include "platform/net/state_stream.hpp"
#include "server/loopback.hpp"
#include "server/server_thread.hpp"

namespace tarmac {
namespace {

using namespace net;
using test::Loopback;
using test::TestClient;

constexpr FaultSettings kBadLink{0.10, 150, 7};

// Properties and calls complete and in order, streams fresh, over the bad link.
void throughBadLink(bool onServer) {
    {
        server::ServerOptions options;
        if (onServer) options.faults = kBadLink;
        Loopback net(options);
        // The faults sit on one side only. With the server's on, the clients get none, so the loss
        // and delay are not applied twice.
        const std::optional<FaultSettings> clientFaults = onServer ? std::nullopt : std::optional(kBadLink);
        TestClient& a = net.connect("Ann", clientFaults);
        TestClient& b = net.connect("Bob", clientFaults);
        ASSERT_TRUE(net.enter(a, "R", true));
        ASSERT_TRUE(net.enter(b, "R", false));
        ASSERT_TRUE(net.until([&] { return a.net.players().size() == 2; }));

        const NetView car = a.net.instantiate("Car_01", Vec3(0), Quat(1, 0, 0, 0));
        float x = 0;
        // The writer reads x anew each time it is called, so changing the variable further down
        // changes what the next streams carry.
        a.net.setViewWriter(car.id, [&](StreamWriter& out) { write(out, CarState{Vec3(x, 0, 0), Quat(1, 0, 0, 0), Vec3(0), Vec3(0)}); });
        constexpr int kCount = 30;
        // Each round sends a property and then a call. Nothing waits in between, so many of them
        // are on their way together and losses hit them at random.
        for (int i = 0; i < kCount; ++i) {
            a.net.setLocalPlayerProperties({{"SelectedCar", i}});
            a.net.rpc(1, "Step", CallTarget::Others, {i});
        }
        // Interleaved and in order: call i after property i.
        auto sequence = [](const TestClient& t) {
            std::vector<int> out;
            for (const NetEvent& e : t.events) {
                if (const auto* p = std::get_if<event::PlayerPropertiesChanged>(&e))
                    if (p->changed.count("SelectedCar")) out.push_back(2 * p->changed.at("SelectedCar").asInt());
                if (const auto* c = std::get_if<event::Call>(&e)) out.push_back(2 * c->arguments.at(0).asInt() + 1);
            }
            return out;
        };
        // 60 entries are due. The long limit allows for lost datagrams, which have to be sent
        // again over a slow link.
        ASSERT_TRUE(net.until([&] { return sequence(b).size() == 2 * kCount; }, std::chrono::seconds(30)));
        std::vector<int> expected(2 * kCount);
        for (int i = 0; i < 2 * kCount; ++i) expected[static_cast<std::size_t>(i)] = i;
        EXPECT_EQ(sequence(b), expected);

        // The stream: never an older state after a newer one, and the newest one arrives.
        for (int step = 1; step <= 3; ++step) {
            x = static_cast<float>(step);
            // Any single stream may be lost, but the owner keeps writing the same x, so some later
            // one gets through. Small whole numbers are exact as floats, so == is fine here.
            ASSERT_TRUE(net.until([&] {
                const auto got = b.all<event::StreamReceived>();
                if (got.empty()) return false;
                StreamReader in(got.back().data);
                return readCarState(in).position.x == x;
            }, std::chrono::seconds(10)));
        }
        // Starts below 0, the smallest x ever sent. Equal values are allowed, as many streams
        // carry the same x.
        float last = -1;
        for (const event::StreamReceived& s : b.all<event::StreamReceived>()) {
            StreamReader in(s.data);
            const float seen = readCarState(in).position.x;
            EXPECT_GE(seen, last);
            last = seen;
        }
        // The clock still agrees within the delay's noise.
        EXPECT_NEAR(a.net.time(), net.server().now() / 1000.0, 0.05);
    }
}

TEST(Transport, OverABadLinkOnTheClientSideNothingReliableIsLostAndStreamsStayFresh) { throughBadLink(false); }
TEST(Transport, OverABadLinkOnTheServerSideNothingReliableIsLostAndStreamsStayFresh) { throughBadLink(true); }

// A client of raw ENet that the test drives by hand.
class RawPeer {
public:
    // This only starts the connection; it is completed while pump() runs. The version travels
    // along with the connect request, so the server knows it before any message.
    RawPeer(std::uint16_t port, std::uint32_t version) {
        host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        peer_ = enet_host_connect(host_, &address, kChannelCount, version);
    }
    ~RawPeer() { vanish(); }
    // Gone without a word: no goodbye is sent.
    void vanish() {
        // Destroying the host frees its peer too, so nothing may be sent after this. Setting the
        // pointer to null keeps the destructor from destroying it twice and makes pump() do
        // nothing.
        if (host_) enet_host_destroy(host_);
        host_ = nullptr;
    }
    void send(const Message& m) {
        const Bytes b = encode(m);
        // ENet copies the bytes into the packet, so the local buffer may go. The packet is only
        // queued here and leaves with the next pump().
        enet_peer_send(peer_, kReliableChannel, enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
    }
    void pump() {
        ENetEvent e;
        // A timeout of 0 never blocks. The loop runs until no event is left, so one call takes in
        // all that has arrived.
        while (host_ && enet_host_service(host_, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                // Must happen before the packet is destroyed, as it reads the packet's memory.
                // Bytes that do not decode are skipped.
                if (auto m = decode({e.packet->data, e.packet->dataLength})) received.push_back(*m);
                enet_packet_destroy(e.packet);
            }
        }
    }
    bool connected = false;
    bool disconnected = false;
    std::vector<Message> received;

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

TEST(Transport, AClientOfAnotherVersionIsToldWhy) {
    Loopback net;
    RawPeer old(net.server().port(), kProtocolVersion + 1);
    ASSERT_TRUE(net.until([&] {
        // The loopback drives only its own clients, so this one has to be pumped inside the
        // condition.
        old.pump();
        return old.disconnected;
    }));
    // Exactly one message came before the disconnect, and no hello was needed to get it.
    ASSERT_EQ(old.received.size(), 1u);
    EXPECT_EQ(old.received[0]["w"], "protocol version 2 is not served: this server speaks version 1, update the game");
}

TEST(Transport, AVanishedClientIsDroppedWithinItsTimeoutAndItsRoomTold) {
    server::ServerOptions options;
    options.peerTimeoutMs = 1000;
    Loopback net(options);
    TestClient& a = net.connect("Ann");
    ASSERT_TRUE(net.enter(a, "R", true));
    RawPeer ghost(net.server().port(), kProtocolVersion);
    ASSERT_TRUE(net.until([&] {
        ghost.pump();
        return ghost.connected;
    }));
    // The join is sent without waiting for an answer to the hello. Both are reliable and on one
    // channel, so they arrive in this order.
    ghost.send({{"k", int(Kind::Hello)}, {"n", "Ghost"}, {"v", "1"}});
    ghost.send({{"k", int(Kind::JoinRoom)}, {"r", "R"}});
    ASSERT_TRUE(net.until([&] {
        ghost.pump();
        return a.net.players().size() == 2;
    }));
    ghost.vanish();
    // Taken after the host is gone, so the time measured is only what the server needs to notice.
    const auto vanished = std::chrono::steady_clock::now();
    ASSERT_TRUE(net.until([&] { return a.got<event::PlayerLeft>(); }));
    const auto took = std::chrono::steady_clock::now() - vanished;
    // The timeout runs from the first unanswered ping (ENet pings every 500 ms) and is seen at
    // its first resend: the stated bound is the timeout plus 1.5 s.
    EXPECT_LT(took, std::chrono::milliseconds(options.peerTimeoutMs + 1500));
    EXPECT_EQ(a.all<event::PlayerLeft>()[0].nickname, "Ghost");
    EXPECT_EQ(a.net.players().size(), 1u);
}

TEST(Transport, AFloodingClientIsCutOffWhileTheOthersPlayOn) {
    Loopback net;
    TestClient& a = net.connect("Ann");
    TestClient& b = net.connect("Bob");
    ASSERT_TRUE(net.enter(a, "R", true));
    ASSERT_TRUE(net.enter(b, "R", false));
    RawPeer flood(net.server().port(), kProtocolVersion);
    ASSERT_TRUE(net.until([&] {
        flood.pump();
        return flood.connected;
    }));
    flood.send({{"k", int(Kind::Hello)}, {"n", "Eve"}, {"v", "1"}});
    flood.send({{"k", int(Kind::JoinRoom)}, {"r", "R"}});
    ASSERT_TRUE(net.until([&] {
        flood.pump();
        return a.net.players().size() == 3;
    }));
    // Far more calls than the allowance, all queued before the next pump, so they reach the server
    // in a dense burst.
    for (int i = 0; i < 2000; ++i) flood.send({{"k", int(Kind::Call)}, {"w", 1}, {"n", "Spam"}, {"t", 1}});
    ASSERT_TRUE(net.until([&] {
        flood.pump();
        // The flooding client must be cut off and the room must hear of it. These reach different
        // clients and are awaited together.
        return flood.disconnected && a.got<event::PlayerLeft>();
    }));
    // It was the third to connect, hence client 3.
    EXPECT_TRUE(net.log.contains("disconnecting client 3: too many refused messages"));
    a.net.setLocalPlayerProperties({{"IsPlayerReady", true}});
    ASSERT_TRUE(net.until([&] { return b.net.player(1)->properties.count("IsPlayerReady") == 1; }));
    EXPECT_EQ(b.net.players().size(), 2u);
}

// Clients on this thread, the server elsewhere (a thread or a process): they meet in a room
// and see each other's properties.
void meetThrough(const std::string& address) {
    NetClient a, b;
    ClientSettings settings;
    settings.serverAddress = address;
    a.connect(settings, "Ann");
    b.connect(settings, "Bob");
    std::vector<NetEvent> events;
    // Polling is what drives both clients, so the loop must keep going round until the condition
    // holds or ten seconds are over. The condition is checked only after both have been polled.
    auto until = [&](const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            for (NetClient* c : {&a, &b})
                for (NetEvent& e : c->poll()) events.push_back(std::move(e));
            if (condition()) return true;
        }
        return false;
    };
    ASSERT_TRUE(until([&] { return a.state() == ConnectionState::Connected && b.state() == ConnectionState::Connected; }));
    a.createRoom("Hosted");
    ASSERT_TRUE(until([&] { return a.inRoom(); }));
    b.joinRoom("Hosted");
    ASSERT_TRUE(until([&] { return b.inRoom(); }));
    a.setLocalPlayerProperties({{"IsPlayerReady", true}});
    // The pointer is tested first, because player() gives null for somebody the client does not
    // know yet.
    ASSERT_TRUE(until([&] { return b.player(1) && b.player(1)->properties.count("IsPlayerReady"); }));
    EXPECT_EQ(b.players().size(), 2u);
    EXPECT_EQ(b.masterActor(), 1);
}

TEST(Transport, AServerOnItsOwnThreadServesAHostAndIsFoundOnTheLocalNetwork) {
    server::ServerOptions options;
    options.lanName = "Ann's game";
    // 0 leaves the choice of port to the system. The real number is asked from the running server
    // below, so test runs side by side do not clash.
    options.discoveryPort = 0;
    server::ServerThread hosted(options);
    meetThrough("127.0.0.1:" + std::to_string(hosted.port()));

    LanSearch search(hosted.discoveryPort(), "127.0.0.1");
    // The question is sent once; the loop below then collects answers until one comes or five
    // seconds have passed.
    search.ask();
    std::vector<LanGame> found;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (found.empty() && std::chrono::steady_clock::now() < end) found = search.pump();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], (LanGame{"127.0.0.1", hosted.port(), "Ann's game"}));
}

TEST(Transport, TheServerAsAProcessOfItsOwn) {
    // A free port: bound once by a throwaway socket, then handed to the server.
    ENetSocket probe = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ENetAddress any{ENET_HOST_ANY, 0};
    ASSERT_EQ(enet_socket_bind(probe, &any), 0);
    ENetAddress bound{};
    // Binding to port 0 made the system pick one, and this reads which. The socket is closed
    // before the server starts, so that the server can bind the same port.
    enet_socket_get_address(probe, &bound);
    enet_socket_destroy(probe);
    const std::string port = std::to_string(bound.port);
    const std::string output = testing::TempDir() + "tarmac_server_process.txt";

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // In the child only: its log goes to a file that the parent reads at the end. The
        // redirection stays in force across execl().
        std::freopen(output.c_str(), "w", stderr);
        execl(TARMAC_SERVER_EXE, TARMAC_SERVER_EXE, "--port", port.c_str(), "--max-rooms", "5", static_cast<char*>(nullptr));
        // Reached only if execl() fails. _exit() ends the child at once, without running the
        // cleanup or flushing the buffers it copied from the test.
        _exit(127);
    }
    // The server may still be starting; the clients' ten seconds cover that. A failed ASSERT in
    // there leaves only that function, so the child is still stopped and collected below.
    meetThrough("127.0.0.1:" + port);
    kill(pid, SIGTERM);
    int status = 0;
    // Also makes sure that the server has finished writing before its file is read.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The server must end by itself after SIGTERM, with code 0. Being killed by the signal would
    // fail here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    // Only fragments are looked for, since the port and the client numbers differ from run to run.
    for (const char* line : {"serving on UDP port " , "(at most 5 rooms)", "room 'Hosted' created by client", "'Bob' entered room 'Hosted' as actor 2",
                             "stopped"})
        EXPECT_NE(text.str().find(line), std::string::npos) << line << " missing in:\n" << text.str();
}

}  // namespace
}  // namespace tarmac
