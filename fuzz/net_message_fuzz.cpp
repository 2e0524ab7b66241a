// The room server's decoding and handling of what clients send, on any bytes. Three clients
// are in room "R" (the first is master and owns view 100001) before the input is read; the
// input is then a run of records, each one message from one of them:
//   [client 1..4][channel][length, 2 bytes little-endian][bytes]
// (client 4 is connected but has said nothing yet). Whatever arrives, the server never
// fails, everything it sends decodes, and its rooms stay sound: players in actor order,
// a master who is one of them, no empty room kept, no more rooms than allowed.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_check.hpp"
#include "platform/net/protocol.hpp"
#include "server/server_core.hpp"

namespace {

using namespace tarmac;
using namespace tarmac::net;

void checkOutbox(server::ServerCore& core) {
    for (const server::Outgoing& out : core.outbox()) {
        TARMAC_FUZZ_CHECK(out.bytes != nullptr, "every message has bytes");
        if (out.channel == kReliableChannel) TARMAC_FUZZ_CHECK(decode(*out.bytes).has_value(), "what the server sends decodes");
        if (out.channel == kStreamChannel) TARMAC_FUZZ_CHECK(decodeStream(*out.bytes).has_value(), "relayed streams decode");
    }
    core.clearOutbox();
    core.clearDisconnects();
}

void say(server::ServerCore& core, server::ClientId id, const Message& m, std::uint32_t now) {
    core.receive(id, kReliableChannel, encode(m), now);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Limits limits;
    limits.maxRooms = 3;
    Log log(16, false);
    server::ServerCore core(limits, log);
    std::uint32_t now = 0;
    for (server::ClientId id = 1; id <= 4; ++id) core.connect(id, kProtocolVersion, now);
    for (server::ClientId id = 1; id <= 3; ++id) {
        say(core, id, {{"k", int(Kind::Hello)}, {"n", "P" + std::to_string(id)}, {"v", "1"}}, now);
        if (id == 1) say(core, id, {{"k", int(Kind::CreateRoom)}, {"r", "R"}, {"m", 4}}, now);
        else say(core, id, {{"k", int(Kind::JoinRoom)}, {"r", "R"}}, now);
    }
    say(core, 1, {{"k", int(Kind::Create)}, {"w", 100001}, {"t", "Car"}, {"x", {0, 0, 0}}, {"y", {0, 0, 0, 1}}}, now);
    checkOutbox(core);

    std::span<const std::uint8_t> input(data, size);
    while (input.size() >= 4) {
        const server::ClientId id = 1 + input[0] % 4;
        const std::uint8_t channel = input[1] % 4;
        const std::size_t length = std::min<std::size_t>(input[2] | input[3] << 8, input.size() - 4);
        const std::span<const std::uint8_t> bytes = input.subspan(4, length);
        input = input.subspan(4 + length);
        now += 7;
        if (channel == 3 && bytes.empty()) {
            core.disconnected(id, "fuzz");  // a record of nothing on channel 3: the client leaves
        } else {
            core.receive(id, channel, bytes, now);
        }
        checkOutbox(core);
    }

    TARMAC_FUZZ_CHECK(core.lobby().size() <= static_cast<std::size_t>(limits.maxRooms), "no more rooms than allowed");
    core.lobby().forEach([&](const server::Room& room) {
        TARMAC_FUZZ_CHECK(!room.players.empty(), "an empty room is removed");
        bool masterFound = false;
        for (std::size_t i = 0; i < room.players.size(); ++i) {
            if (i > 0) TARMAC_FUZZ_CHECK(room.players[i - 1].actor < room.players[i].actor, "players in actor order");
            masterFound = masterFound || room.players[i].actor == room.master;
            TARMAC_FUZZ_CHECK(room.players[i].properties.size() <= limits.maxProperties, "property limit kept");
        }
        TARMAC_FUZZ_CHECK(masterFound, "the master is a player of the room");
        TARMAC_FUZZ_CHECK(room.properties.size() <= limits.maxProperties, "room property limit kept");
        for (const server::RoomView& v : room.views)
            TARMAC_FUZZ_CHECK(server::viewOwnerRange(v.id) == v.owner, "a view lies in its owner's range");
    });
    return 0;
}
