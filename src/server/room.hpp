#pragma once
// A room: its players in actor order, its master, its properties and its network views. A
// value that the service loop owns; rooms never share state, so a room could as well live in
// another process.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/net_value.hpp"

namespace tarmac::server {

using ClientId = std::uint32_t;

struct RoomPlayer {
    int actor = 0;
    ClientId client = 0;
    std::string nickname;
    net::Properties properties;
};

struct RoomView {
    std::uint32_t id = 0;
    int owner = 0;
    std::string templateName;
    std::array<float, 3> position{};
    std::array<float, 4> rotation{};
};

struct Room {
    std::string name;
    std::string appVersion;
    int maxPlayers = 4;
    bool open = true;
    bool visible = true;
    std::vector<RoomPlayer> players;  // sorted by actor number
    int nextActor = 1;
    int master = 0;
    net::Properties properties;
    std::vector<RoomView> views;  // network-created objects, in creation order
    std::string level;

    // Shown in room lists: open and visible.
    bool listed() const { return open && visible; }
    bool full() const { return static_cast<int>(players.size()) >= maxPlayers; }
    RoomPlayer* player(int actor);
    const RoomView* view(std::uint32_t id) const;

    // Adds a player with the next actor number (the first becomes master); returns it.
    RoomPlayer& add(ClientId client, std::string nickname);
    // Removes the player and the views it owns. When it was master, the next player in actor
    // order (wrapping to the first) becomes master; returns the new master then, else 0.
    int remove(int actor);
};

// View identifiers: a player's network-created views take the range actor * kViewsPerActor
// + 1 onwards, so that a client names its new view without a round trip; scene views (the
// objects every client's scene holds, owned by the master) lie below kViewsPerActor.
inline constexpr std::uint32_t kViewsPerActor = 100000;
inline int viewOwnerRange(std::uint32_t view) { return static_cast<int>(view / kViewsPerActor); }

}  // namespace tarmac::server
