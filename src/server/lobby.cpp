/*
 * Rooms sit in a std::map by name, so a returned pointer stays valid until that room is erased.
 */
#include "server/lobby.hpp"

namespace tarmac::server {

Room* LocalLobby::find(const std::string& name) {
    const auto at = rooms_.find(name);
    return at == rooms_.end() ? nullptr : &at->second;
}

Room* LocalLobby::add(Room room) {
    if (static_cast<int>(rooms_.size()) >= maxRooms_) return nullptr;
    // Copied first, since the room itself is moved away in the next call.
    std::string name = room.name;
    return &rooms_.insert_or_assign(std::move(name), std::move(room)).first->second;
}

void LocalLobby::forEach(const std::function<void(const Room&)>& visit) const {
    for (const auto& [name, room] : rooms_) visit(room);
}

}  // namespace tarmac::server
