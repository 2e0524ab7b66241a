#pragma once
// What the room service tells the game. `NetClient::poll` hands them over in arrival order,
// on the game thread, between frames.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/net/net_value.hpp"

namespace tarmac::net {

struct RoomInfo {
    std::string name;
    int playerCount = 0;
    int maxPlayers = 0;
    bool open = true;
    bool visible = true;
    bool removed = false;
    // In a room list: shown only when open, visible and not removed.
    bool listed() const { return open && visible && !removed; }
};

struct NetView {
    std::uint32_t id = 0;
    int owner = 0;  // actor number
    std::string templateName;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    bool isMine = false;
};

namespace event {
struct ConnectedToServer {};
struct Disconnected {
    std::string reason;
};
struct JoinedLobby {};
struct LeftLobby {};
// Rooms that changed (all listed rooms right after joining the lobby).
struct RoomListUpdate {
    std::vector<RoomInfo> rooms;
};
struct CreateRoomFailed {
    std::string reason;
};
struct JoinRoomFailed {
    std::string reason;
};
struct JoinedRoom {};
struct LeftRoom {};
struct PlayerEntered {
    int actor = 0;
};
struct PlayerLeft {
    int actor = 0;
    std::string nickname;
};
struct MasterSwitched {
    int actor = 0;
};
struct PlayerPropertiesChanged {
    int actor = 0;
    Properties changed;
};
struct RoomPropertiesChanged {
    Properties changed;
};
struct RoomFlagsChanged {
    bool open = true;
    bool visible = true;
};
struct Call {
    std::uint32_t view = 0;
    std::string name;
    int sender = 0;
    Arguments arguments;
};
// A view another client created (those of this client exist from `instantiate` on).
struct ViewCreated {
    NetView view;
};
struct ViewDestroyed {
    std::uint32_t view = 0;
};
struct StreamReceived {
    std::uint32_t view = 0;
    int owner = 0;
    double sentTime = 0;  // service clock, seconds
    std::vector<std::uint8_t> data;
};
struct LevelLoad {
    std::string scene;
};
// The room's "StartTime" plus the countdown's seconds has passed (once per start time).
struct CountdownExpired {};
}  // namespace event

using NetEvent = std::variant<event::ConnectedToServer, event::Disconnected, event::JoinedLobby, event::LeftLobby,
                              event::RoomListUpdate, event::CreateRoomFailed, event::JoinRoomFailed, event::JoinedRoom,
                              event::LeftRoom, event::PlayerEntered, event::PlayerLeft, event::MasterSwitched,
                              event::PlayerPropertiesChanged, event::RoomPropertiesChanged, event::RoomFlagsChanged,
                              event::Call, event::ViewCreated, event::ViewDestroyed, event::StreamReceived,
                              event::LevelLoad, event::CountdownExpired>;

}  // namespace tarmac::net
