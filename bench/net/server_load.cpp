// The room server under load: R rooms (default 200) of 4 bots, each streaming its car state
// 12 times a second, against one server thread. Prints the server thread's CPU use, the time
// a state spends in the server (from its arrival to the flush that sends it on), the age of a
// state at its receivers, and the bytes on the wire per replicated car per second.
//   net_server_load [rooms] [seconds] [bot threads]
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <fmt/format.h>

#include "server/load_bots.hpp"
#include "server/server.hpp"

namespace {

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double percentile(std::vector<std::uint32_t> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tarmac;
    server::BotOptions bots;
    bots.rooms = argc > 1 ? std::atoi(argv[1]) : 200;
    bots.seconds = argc > 2 ? std::atof(argv[2]) : 10;
    bots.threads = argc > 3 ? std::atoi(argv[3]) : 4;

    Log log(16, false);
    server::ServerOptions options;
    server::Server server(options, log);
    server.keepStreamTimes(true);
    bots.server = "127.0.0.1:" + std::to_string(server.port());

    std::atomic<bool> stop{false};
    std::thread loop([&] { server.run(stop); });
    clockid_t serverClock{};
    pthread_getcpuclockid(loop.native_handle(), &serverClock);

    double cpuAtStart = 0, cpuAtEnd = 0;
    bots.onStreamingStart = [&] { cpuAtStart = cpuSeconds(serverClock); };
    bots.onStreamingEnd = [&] { cpuAtEnd = cpuSeconds(serverClock); };
    const server::BotReport report = server::runBots(bots);
    stop = true;
    loop.join();

    const server::ServerStats& stats = server.stats();
    const int cars = report.playersInRooms;
    const double seconds = report.streamingSeconds;
    const int receivers = bots.playersPerRoom - 1;
    std::printf("%s\n", fmt::format("rooms {} x {} players: {} in rooms, {} states a second each, {:.0f} s", bots.rooms,
                                    bots.playersPerRoom, cars, bots.statesPerSecond, seconds).c_str());
    std::printf("%s\n", fmt::format("server thread CPU while streaming: {:.1f} % of one core", 100 * (cpuAtEnd - cpuAtStart) / seconds).c_str());
    std::printf("%s\n", fmt::format("time in server per state: median {:.3f} ms, 99th percentile {:.3f} ms ({} states)",
                                    percentile(stats.streamMicros, 0.5) / 1000, percentile(stats.streamMicros, 0.99) / 1000,
                                    stats.streamMicros.size()).c_str());
    std::printf("%s\n", fmt::format("states received {} of {} sent x {} receivers ({:.2f} %); age at reception median {:.2f} ms, 99th percentile {:.2f} ms",
                                    report.statesReceived, report.statesSent, receivers,
                                    100.0 * static_cast<double>(report.statesReceived) / static_cast<double>(std::max<std::uint64_t>(1, report.statesSent * static_cast<std::uint64_t>(receivers))),
                                    report.medianAgeMs, report.p99AgeMs).c_str());
    std::printf("%s\n", fmt::format("bytes on the wire (UDP payloads) per replicated car per second: {:.0f} sent by its owner, "
                                    "{:.0f} received by each other player",
                                    static_cast<double>(report.bytesSent) / (cars * seconds),
                                    static_cast<double>(report.bytesReceived) / (cars * seconds * receivers)).c_str());
    if (!report.failure.empty()) std::fprintf(stderr, "net_server_load: %s\n", report.failure.c_str());
    return report.failure.empty() ? 0 : 1;
}
