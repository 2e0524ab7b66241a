#pragma once
// What the client and the room server say to each other (PROTOCOL.md beside this file has
// every message with its channel and fields). Messages on the reliable channel are MessagePack
// maps with a kind and short field names; the stream and clock channels carry fixed binary
// layouts, little-endian.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/net_value.hpp"

namespace tarmac::net {

// A client of another version is refused with a message that says which one is served.
inline constexpr std::uint32_t kProtocolVersion = 1;

// How ENet gives a peer up (enet_peer_timeout): once its oldest unanswered reliable message is
// the timeout old (5 s by default) and has been resent until its resend wait is kResendLimit
// times the first, or kGiveUpMs old in any case. A silent peer is noticed at the timeout; a
// live peer on a lossy link, whose resends back off, is kept while its messages get through.
// (With the wait limited to the timeout alone, 10 % loss each way at 150 ms dropped a live
// client in about one race of four.)
inline constexpr std::uint32_t kResendLimit = 64;
inline constexpr std::uint32_t kGiveUpMs = 30000;

using Bytes = std::vector<std::uint8_t>;
using Message = nlohmann::json;

enum Channel : std::uint8_t {
    kReliableChannel = 0,  // reliable, ordered: everything but streams and clock samples
    kStreamChannel = 1,    // unreliable, sequenced: view state streams
    kClockChannel = 2,     // unreliable: clock round trips
    kChannelCount = 3,
};

enum class Kind : int {
    Hello = 1,        // c→s  n: nickname, v: application version
    Welcome = 2,      // s→c  t: server time (ms)
    Refused = 3,      // s→c  w: why; the server then disconnects
    JoinLobby = 4,    // c→s
    LeaveLobby = 5,   // c→s
    JoinedLobby = 6,  // s→c
    LeftLobby = 7,    // s→c
    RoomList = 8,     // s→c  l: [room info]; a full list on joining the lobby, changes after
    CreateRoom = 9,   // c→s  r: name, m: max players, o: open, i: visible
    JoinRoom = 10,    // c→s  r: name
    JoinFailed = 11,  // s→c  w: why, c: 1 when it was a creation
    Joined = 12,      // s→c  r, a: own actor, m: master, o, i, x: max, p: [player], q: room properties,
                      //      v: [view], l: level
    LeaveRoom = 13,   // c→s
    Left = 14,        // s→c
    PlayerEntered = 15,   // s→c  a, n, p
    PlayerLeft = 16,      // s→c  a
    MasterSwitched = 17,  // s→c  a: new master
    SetPlayerProps = 18,  // c→s  a: target actor, p: change
    PlayerProps = 19,     // s→c  a, p: change, s: sender
    SetRoomProps = 20,    // c→s  p
    RoomProps = 21,       // s→c  p, s
    SetRoomFlags = 22,    // c→s  o, i (either may be left out)
    RoomFlags = 23,       // s→c  o, i
    Call = 24,            // c→s  w: view, n: name, t: target, g: arguments; s→c adds s
    Create = 25,          // c→s  t: template, x: position [3], y: rotation [4]
    Created = 26,         // s→c  w: view, s: owner, t, x, y
    LoadLevel = 27,       // c→s  l: scene name; s→c adds s
};

// Remote call targets.
enum class Target : int { All = 0, Others = 1 };

// What the server accepts; a message beyond one is dropped with a log line.
struct Limits {
    std::size_t maxMessageBytes = 4096;
    std::size_t maxStreamBytes = 256;
    std::size_t maxNickname = 24;
    std::size_t maxName = 64;  // room, call, template, scene and property names
    std::size_t maxProperties = 32;  // per player and per room
    int maxRooms = 1000;
    int maxPlayersPerRoom = 16;
    int maxViewsPerRoom = 256;
    int messagesPerSecond = 200;
    int messageBurst = 400;
    // Refused messages a client may send (one forgiven per second) before it is disconnected.
    int strikesToDisconnect = 20;
};

// Short field names of the reliable messages.
namespace field {
inline constexpr const char* kind = "k";
inline constexpr const char* sender = "s";
inline constexpr const char* actor = "a";
inline constexpr const char* nickname = "n";
inline constexpr const char* name = "n";
inline constexpr const char* version = "v";
inline constexpr const char* time = "t";
inline constexpr const char* why = "w";
inline constexpr const char* room = "r";
inline constexpr const char* maxPlayers = "m";
inline constexpr const char* master = "m";
inline constexpr const char* open = "o";
inline constexpr const char* visible = "i";
inline constexpr const char* capacity = "x";
inline constexpr const char* players = "p";
inline constexpr const char* properties = "p";
inline constexpr const char* roomProperties = "q";
inline constexpr const char* views = "v";
inline constexpr const char* level = "l";
inline constexpr const char* list = "l";
inline constexpr const char* creation = "c";
inline constexpr const char* view = "w";
inline constexpr const char* target = "t";
inline constexpr const char* templateName = "t";
inline constexpr const char* arguments = "g";
inline constexpr const char* position = "x";
inline constexpr const char* rotation = "y";
inline constexpr const char* count = "c";
inline constexpr const char* removed = "d";
}  // namespace field

Bytes encode(const Message& message);
// The message, or nothing when the bytes are not one MessagePack map with an integer kind.
std::optional<Message> decode(std::span<const std::uint8_t> bytes);
Kind kindOf(const Message& message);

Message toMessage(const Value& value);
Message toMessage(const Properties& properties);
Message toMessage(const Arguments& arguments);
// False when the message holds something no Value can (a map, a number out of range, lists
// nested deeper than a few levels).
bool fromMessage(const Message& message, Value& out, int depth = 0);
bool fromMessage(const Message& message, Properties& out);
bool fromMessage(const Message& message, Arguments& out);

// 1 to `maxLength` printable ASCII characters.
bool printableName(std::string_view text, std::size_t maxLength);

// Stream channel: view (u32), sent time in server ms (u32), then the owner's bytes.
inline constexpr std::size_t kStreamHeaderBytes = 8;
struct StreamPacket {
    std::uint32_t view = 0;
    std::uint32_t sentMs = 0;
    std::span<const std::uint8_t> payload;
};
Bytes encodeStream(std::uint32_t view, std::uint32_t sentMs, std::span<const std::uint8_t> payload);
std::optional<StreamPacket> decodeStream(std::span<const std::uint8_t> bytes);

// Clock channel: the client sends its own time (u32 ms); the server answers with it and its own.
struct ClockSample {
    std::uint32_t clientMs = 0;
    std::uint32_t serverMs = 0;
};
Bytes encodeClockRequest(std::uint32_t clientMs);
Bytes encodeClockReply(ClockSample sample);
std::optional<std::uint32_t> decodeClockRequest(std::span<const std::uint8_t> bytes);
std::optional<ClockSample> decodeClockReply(std::span<const std::uint8_t> bytes);

void putU32(Bytes& out, std::uint32_t v);
std::uint32_t getU32(const std::uint8_t* p);

}  // namespace tarmac::net
