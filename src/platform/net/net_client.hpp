#pragma once
// The game's side of the room service. Nothing happens behind the game's back: `poll()`, once
// between frames, sends what is due and returns what arrived, on the game thread.
//
//   NetClient net;
//   net.connect({.serverAddress = "127.0.0.1:27960", .appVersion = "1"}, "Player 1234");
//   ... each frame:
//   for (NetEvent& e : net.poll())
//       if (auto* joined = std::get_if<event::JoinedRoom>(&e)) ...
//   net.createRoom("Room 4321", {.maxPlayers = 4});
//   net.setLocalPlayerProperties({{"IsPlayerReady", true}});
//   net.rpc(panelView, "RPCLoadNewCar", Target::All, {actor, car});
//   NetView car = net.instantiate("Car_01", position, rotation);
//   net.setViewWriter(car.id, [&](StreamWriter& out) { write(out, state); });
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/net/fault_link.hpp"
#include "platform/net/net_events.hpp"
#include "platform/net/net_value.hpp"
#include "platform/net/state_stream.hpp"

namespace tarmac::net {

// The project's settings for the service.
struct ClientSettings {
    std::string serverAddress = "127.0.0.1:27960";  // HOST:PORT
    std::string appVersion = "1";  // clients of other versions never meet in a room
    std::uint32_t timeoutMs = 5000;  // a silent server is given up after this
    std::optional<FaultSettings> faults;  // test switch: a lossy, slow link
};

enum class ConnectionState { Disconnected, Connecting, Connected, JoiningLobby, InLobby, JoiningRoom, InRoom, LeavingRoom, Disconnecting };
// "Disconnected", "Connecting", "Connected", "JoiningLobby", "InLobby", "JoiningRoom", "InRoom",
// "LeavingRoom", "Disconnecting".
const char* stateName(ConnectionState state);

struct RoomOptions {
    int maxPlayers = 4;
    bool open = true;
    bool visible = true;
};

enum class CallTarget { All, Others };

struct Player {
    int actor = 0;
    std::string nickname;
    Properties properties;
    bool isLocal = false;
};

// Keys of the utilities.
inline constexpr const char* kPlayerNumberKey = "pNr";
inline constexpr const char* kScoreKey = "score";
inline constexpr const char* kStartTimeKey = "StartTime";

class NetClient {
public:
    NetClient();
    ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    // Starts connecting; false (with a Disconnected event saying why) when the address is wrong.
    bool connect(const ClientSettings& settings, const std::string& nickname);
    void disconnect();
    ConnectionState state() const;
    const char* stateName() const { return net::stateName(state()); }
    const std::string& nickname() const;

    // Sends what is due, reads what arrived; everything since the last poll, in order.
    std::vector<NetEvent> poll();

    void joinLobby();
    void leaveLobby();
    bool inLobby() const;
    void createRoom(const std::string& name, const RoomOptions& options = {});
    void joinRoom(const std::string& name);
    void leaveRoom();
    bool inRoom() const;
    const std::string& roomName() const;
    int roomMaxPlayers() const;
    bool roomOpen() const;
    bool roomVisible() const;
    // Master only: closes or opens the room, hides it from room lists or shows it.
    bool setRoomOpen(bool open);
    bool setRoomVisible(bool visible);

    // The room's players, sorted by actor number (so a position is a slot on every client).
    const std::vector<Player>& players() const;
    const Player* player(int actor) const;
    const Player* localPlayer() const;
    int localActor() const;
    int masterActor() const;
    bool isMasterClient() const;

    // A client sets its own player's properties only: false (nothing sent) for another actor.
    // An empty Value removes a property. Every client of the room (this one too) is told.
    bool setPlayerProperties(int actor, const Properties& change);
    bool setLocalPlayerProperties(const Properties& change) { return setPlayerProperties(localActor(), change); }
    // Master only.
    bool setRoomProperties(const Properties& change);
    const Properties& roomProperties() const;

    // A call by name on a view, to every client of the room (this one too) or to the others.
    void rpc(std::uint32_t view, const std::string& name, CallTarget target, const Arguments& arguments = {});

    // A network-created object this client owns; every other client gets ViewCreated.
    NetView instantiate(const std::string& templateName, const Vec3& position, const Quat& rotation);
    const NetView* view(std::uint32_t id) const;
    const std::map<std::uint32_t, NetView>& views() const;
    // The owner of a view: its creator, or the master for scene views.
    int ownerOf(std::uint32_t view) const;
    bool isMine(std::uint32_t view) const { return ownerOf(view) == localActor() && localActor() != 0; }
    // Called at each serialization tick for a view this client owns; what it writes goes to the
    // other clients as a StreamReceived.
    void setViewWriter(std::uint32_t view, std::function<void(StreamWriter&)> writer);
    void clearViewWriter(std::uint32_t view);
    // Packets out per second, and serialization ticks per second (both 12 to start with).
    void setSendRate(int perSecond);
    void setSerializationRate(int perSecond);
    int sendRate() const;
    int serializationRate() const;

    // The service clock, seconds, shared by every client of the server.
    double time() const;
    bool clockSynced() const;
    double roundTripMs() const;

    // With automatic scene synchronisation the master's level loads reach every client of the
    // room as LevelLoad, and a client joining a room that has loaded one gets it too.
    void setAutomaticallySyncScene(bool sync);
    // On the master: for the whole room; elsewhere: on this client only.
    void loadLevel(const std::string& scene);

    // Player numbering: each player's "pNr", 0-based, kept unique by the clients; -1 if none.
    int playerNumber(int actor) const;
    // Score: the player's "score" (0 when absent).
    int score(int actor) const;
    void setScore(int score);
    void addScore(int points);
    // Bytes this client's socket sent and received (UDP payloads), since connecting.
    struct Traffic {
        std::uint64_t sent = 0;
        std::uint64_t received = 0;
    };
    Traffic traffic() const;

    // Countdown from the room's "StartTime" (5 s by default).
    void setCountdownSeconds(double seconds);
    double countdownSeconds() const;
    // Seconds left, or nothing when no start time is set.
    std::optional<double> countdownRemaining() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarmac::net
