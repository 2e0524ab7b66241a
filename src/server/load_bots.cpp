/*
 * Puts a server under load with simulated players and measures what reaches them. runBots spreads
 * the rooms over threads, and driveRooms connects one thread's bots, fills its rooms and streams
 * car states for the set time. Two barriers shared by the threads mark the start and end of
 * streaming, so the threads measure together and the caller's callbacks run at those moments.
 * After the threads are joined, their results are merged into one report.
 */
#include "server/load_bots.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <barrier>
#include <thread>

#include <fmt/format.h>

#include "platform/net/net_client.hpp"

namespace tarmac::server {

namespace {

using Clock = std::chrono::steady_clock;

// A bot goes from connected to asked (its create or join request is out) to ready (its car
// exists). A request is not repeated, so one that fails leaves the room short until the setup time
// runs out.
struct Bot {
    std::unique_ptr<net::NetClient> client = std::make_unique<net::NetClient>();
    bool leader = false;
    bool connected = false;
    bool asked = false;
    bool ready = false;
    net::CarState car;
};

// Filled by one thread and read after the join, so it needs no lock. Ages are in milliseconds; an
// empty failure means the rooms filled.
struct ThreadResult {
    int inRooms = 0;
    std::uint64_t sent = 0;
    std::uint64_t received = 0;
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesReceived = 0;
    std::vector<float> ages;
    std::string failure;
};

// The rooms [first, first + count), their players in this thread.
struct Phase {
    const std::function<void()>* call;
    // Runs on one thread once all have arrived and before they are released. std::barrier requires
    // a completion that cannot throw, so an exception leaving the callback ends the program. An
    // empty callback is skipped.
    void operator()() const noexcept {
        if (*call) (*call)();
    }
};

ThreadResult driveRooms(const BotOptions& options, int first, int count, std::barrier<Phase>* start,
                        std::barrier<Phase>* end) {
    ThreadResult result;
    std::vector<Bot> bots(static_cast<std::size_t>(count * options.playersPerRoom));
    net::ClientSettings settings;
    settings.serverAddress = options.server;
    for (std::size_t i = 0; i < bots.size(); ++i) {
        // Bots lie in blocks of one room each, and the first of each block leads: with 4 per room,
        // bots 0, 4 and 8.
        bots[i].leader = i % static_cast<std::size_t>(options.playersPerRoom) == 0;
        bots[i].client->setSendRate(options.statesPerSecond);
        bots[i].client->setSerializationRate(options.statesPerSecond);
        // Numbered across all threads: first = 2 with 4 per room makes i = 3 "bot 11".
        bots[i].client->connect(settings, fmt::format("bot {}", first * options.playersPerRoom + static_cast<int>(i)));
    }
    auto roomName = [&](std::size_t i) {
        return fmt::format("bots {}", first + static_cast<int>(i) / options.playersPerRoom);
    };
    auto pollAll = [&](bool count) {
        for (Bot& bot : bots)
            for (net::NetEvent& e : bot.client->poll()) {
                if (std::holds_alternative<net::event::ConnectedToServer>(e)) bot.connected = true;
                // States that arrive outside the streaming window are drained but not counted.
                if (count)
                    if (auto* s = std::get_if<net::event::StreamReceived>(&e)) {
                        ++result.received;
                        result.ages.push_back(static_cast<float>((bot.client->time() - s->sentTime) * 1000));
                    }
            }
    };
    // Connect and fill the rooms: the leader creates, the others join once it is in.
    const auto setupUntil = Clock::now() + std::chrono::duration<double>(options.setupSeconds);
    for (;;) {
        pollAll(false);
        bool allIn = true;
        for (std::size_t i = 0; i < bots.size(); ++i) {
            Bot& bot = bots[i];
            const Bot& leader = bots[i - i % static_cast<std::size_t>(options.playersPerRoom)];
            if (bot.client->inRoom()) {
                if (!bot.ready && static_cast<int>(bot.client->players().size()) >= 1) {
                    const net::NetView view = bot.client->instantiate("Car_Bot", Vec3(0), Quat(1, 0, 0, 0));
                    bot.car.position = Vec3(static_cast<float>(i), 0, 0);
                    // The writer keeps a reference to bot, so the vector must not grow or move; it
                    // has its full size from the start. Each write moves the car by a twelfth of
                    // its velocity, about 1.67 units at the speed of 20 set after setup.
                    bot.client->setViewWriter(view.id, [&bot](net::StreamWriter& out) {
                        bot.car.position += bot.car.velocity * (1.0f / 12);
                        write(out, bot.car);
                    });
                    bot.ready = true;
                }
                continue;
            }
            allIn = false;
            if (!bot.connected || bot.asked) continue;
            if (bot.leader) {
                net::RoomOptions room;
                room.maxPlayers = options.playersPerRoom;
                bot.client->createRoom(roomName(i), room);
                bot.asked = true;
            } else if (leader.client->inRoom()) {
                // Joins only once the leader is inside, so the room exists by then.
                bot.client->joinRoom(roomName(i));
                bot.asked = true;
            }
        }
        if (allIn) break;
        if (Clock::now() > setupUntil) {
            // Leaves the loop without returning: a thread that missed the barriers would keep the
            // others waiting forever. Streaming goes on with the bots that got in.
            result.failure = "the rooms did not fill in time";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (Bot& bot : bots) {
        bot.car.velocity = Vec3(20, 0, 0);
        result.inRooms += bot.client->inRoom() ? 1 : 0;
    }
    start->arrive_and_wait();
    // Read after the start barrier, so that setup traffic can be subtracted from the totals.
    std::vector<net::NetClient::Traffic> before;
    for (Bot& bot : bots) before.push_back(bot.client->traffic());
    const auto until = Clock::now() + std::chrono::duration<double>(options.seconds);
    while (Clock::now() < until) {
        pollAll(true);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    end->arrive_and_wait();
    for (std::size_t i = 0; i < bots.size(); ++i) {
        const net::NetClient::Traffic after = bots[i].client->traffic();
        result.bytesSent += after.sent - before[i].sent;
        result.bytesReceived += after.received - before[i].received;
        bots[i].client->disconnect();
    }
    // Keeps polling after the disconnects with counting off, so late states do not enter the ages.
    for (int i = 0; i < 20; ++i) pollAll(false);
    return result;
}

}  // namespace

BotReport runBots(const BotOptions& options) {
    // No more threads than rooms, so each has at least one; with zero rooms a single thread runs
    // without bots.
    const int threads = std::clamp(options.threads, 1, std::max(1, options.rooms));
    std::barrier<Phase> start(threads, Phase{&options.onStreamingStart});
    std::barrier<Phase> end(threads, Phase{&options.onStreamingEnd});
    std::vector<ThreadResult> results(static_cast<std::size_t>(threads));
    std::vector<std::thread> workers;
    int first = 0;
    for (int t = 0; t < threads; ++t) {
        // The remainder goes to the first threads: 10 rooms on 4 threads give 3, 3, 2, 2, starting
        // at rooms 0, 3, 6 and 8.
        const int count = options.rooms / threads + (t < options.rooms % threads ? 1 : 0);
        // first and count are copied because the loop changes them while the thread runs. Each
        // thread writes its own element of results, which is already at full size.
        workers.emplace_back([&, t, first, count] { results[static_cast<std::size_t>(t)] = driveRooms(options, first, count, &start, &end); });
        first += count;
    }
    for (std::thread& w : workers) w.join();

    BotReport report;
    report.streamingSeconds = options.seconds;
    std::vector<float> ages;
    for (const ThreadResult& r : results) {
        report.playersInRooms += r.inRooms;
        report.statesReceived += r.received;
        report.bytesSent += r.bytesSent;
        report.bytesReceived += r.bytesReceived;
        ages.insert(ages.end(), r.ages.begin(), r.ages.end());
        if (report.failure.empty()) report.failure = r.failure;
    }
    // Worked out, not counted: 40 players at 10 states per second for 5 seconds give 2000.
    report.statesSent = static_cast<std::uint64_t>(report.playersInRooms * options.statesPerSecond * options.seconds);
    if (!ages.empty()) {
        std::sort(ages.begin(), ages.end());
        // For 200 sorted ages the median is element 100 and the 99th percentile element 198. With
        // no ages both fields keep their initial values.
        report.medianAgeMs = ages[ages.size() / 2];
        report.p99AgeMs = ages[ages.size() * 99 / 100];
    }
    return report;
}

}  // namespace tarmac::server
