#pragma once
// Where the rooms are kept and found by name. The service loop reaches rooms only through
// this interface, so that a directory shared by several server processes can take the place
// of the one in this process (PROTOCOL.md, "Several processes").
#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "server/room.hpp"

namespace tarmac::server {

class Lobby {
public:
    virtual ~Lobby() = default;
    // The room of that name, or nullptr.
    virtual Room* find(const std::string& name) = 0;
    // Keeps the room and returns it; nullptr when the lobby already holds its most rooms.
    virtual Room* add(Room room) = 0;
    virtual void remove(const std::string& name) = 0;
    virtual std::size_t size() const = 0;
    virtual void forEach(const std::function<void(const Room&)>& visit) const = 0;
};

// The rooms of this process.
class LocalLobby final : public Lobby {
public:
    explicit LocalLobby(int maxRooms) : maxRooms_(maxRooms) {}
    Room* find(const std::string& name) override;
    Room* add(Room room) override;
    void remove(const std::string& name) override { rooms_.erase(name); }
    std::size_t size() const override { return rooms_.size(); }
    void forEach(const std::function<void(const Room&)>& visit) const override;

private:
    std::map<std::string, Room> rooms_;
    int maxRooms_;
};

}  // namespace tarmac::server
