#pragma once
// The load client: many connections filling rooms, each player streaming a moving car state
// at a fixed rate, as the benchmark and `tarmac-server --bots` use it. Every room is driven by
// one thread, so a room's players meet without locks.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarmac::server {

struct BotOptions {
    std::string server = "127.0.0.1:27960";
    int rooms = 200;
    int playersPerRoom = 4;
    int statesPerSecond = 12;
    double seconds = 10;   // of streaming, once every room is full
    int threads = 4;
    double setupSeconds = 60;  // to connect and fill the rooms
    // Called on one bot thread when every room is full and streaming starts, and when it ends.
    std::function<void()> onStreamingStart;
    std::function<void()> onStreamingEnd;
};

struct BotReport {
    int playersInRooms = 0;
    double streamingSeconds = 0;
    std::uint64_t statesSent = 0;
    std::uint64_t statesReceived = 0;
    std::uint64_t bytesSent = 0;      // UDP payloads of every bot, while streaming
    std::uint64_t bytesReceived = 0;
    double medianAgeMs = 0;  // service time at reception minus the state's sent time
    double p99AgeMs = 0;
    std::string failure;  // why the rooms did not fill, if they did not
};

BotReport runBots(const BotOptions& options);

}  // namespace tarmac::server
