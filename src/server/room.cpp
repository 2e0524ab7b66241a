/*
 * Keeps a room's players, views and master in step as players come and go. Actor numbers only
 * rise, so appending keeps the list sorted.
 */
#include "server/room.hpp"

#include <algorithm>

namespace tarmac::server {

RoomPlayer* Room::player(int actor) {
    for (RoomPlayer& p : players)
        if (p.actor == actor) return &p;
    return nullptr;
}

const RoomView* Room::view(std::uint32_t id) const {
    for (const RoomView& v : views)
        if (v.id == id) return &v;
    return nullptr;
}

RoomPlayer& Room::add(ClientId client, std::string nickname) {
    RoomPlayer& p = players.emplace_back(RoomPlayer{nextActor++, client, std::move(nickname), {}});
    if (master == 0) master = p.actor;
    return p;
}

int Room::remove(int actor) {
    const auto at = std::find_if(players.begin(), players.end(), [&](const RoomPlayer& p) { return p.actor == actor; });
    if (at == players.end()) return 0;
    const std::size_t index = static_cast<std::size_t>(at - players.begin());
    players.erase(at);
    std::erase_if(views, [&](const RoomView& v) { return v.owner == actor; });
    if (actor != master) return 0;
    if (players.empty()) {
        master = 0;
        return 0;
    }
    // The erase moved the next player to `index`: if master 2 of actors 1, 2, 3 leaves, index 1 is
    // actor 3; if master 3 leaves, index 2 is past the end and actor 1 follows.
    master = players[index < players.size() ? index : 0].actor;
    return master;
}

}  // namespace tarmac::server
