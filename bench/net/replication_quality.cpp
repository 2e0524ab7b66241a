// How closely another client's copy of a car follows its owner: a CPU-driven car races a
// shipped track headless, its state is streamed at the serialization rate through a delay,
// and a copy of the same car on the same track, driven only by the replication, is compared
// with the owner at every physics step. Prints the copy's position error (mean, 95th
// percentile, largest) in car lengths and its rotation error in degrees, the error of simply showing the last state received
// (what the extrapolation and the prediction save), and the bytes one replicated car costs per
// second on the wire, measured through the room server over loopback.
//
//   net_replication_quality [--seconds S] [--delay-ms D] [--rate R] [--drop P] [--seed N] [TRACK...]
//
// Defaults: 60 s of racing, 100 ms delay, 12 states a second, no loss (--drop 0.1 loses a
// tenth of the states, drawn from the seed), Speedway (fast) and Hairpins (twisty). The owner's race and the copy's race run one after the other in two games with the
// same seed, so the copy's track, grid and start are the owner's; the delay queue runs on the
// games' own clock (a state written at the end of frame k reaches the copy at the start of the
// first frame that begins at least D later), so the figures do not depend on this machine.
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ai/car_ai.hpp"
#include "online/tessel_body_view_kvr_custom.hpp"
#include "platform/core/core.hpp"
#include "platform/net/net_client.hpp"
#include "platform/net/network_view.hpp"
#include "platform/net/state_stream.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/settings_keys.hpp"
#include "race_throughput/race_world.hpp"
#include "server/server.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {
namespace {

struct Options {
    double seconds = 60;
    double delayMs = 100;
    int rate = 12;
    double drop = 0;  // share of the states lost on the way
    std::uint64_t seed = 3;
    std::vector<std::string> tracks;
};

struct Stats {
    double mean = 0;
    double p95 = 0;
    double max = 0;
};

Stats statsOf(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    s.mean = sum / static_cast<double>(v.size());
    s.p95 = v[static_cast<std::size_t>(0.95 * static_cast<double>(v.size() - 1))];
    s.max = v.back();
    return s;
}

// The car's length: the longest solid box of its body along its own forward axis.
float carLength(const SceneObject& car) {
    float length = 0;
    for (const BoxCollider* box : car.getAllInChildren<BoxCollider>(true))
        if (!box->isTrigger()) length = std::max(length, box->size().z * box->object().transform().lossyScale().z);
    return length;
}

net::CarState stateOf(const Rigidbody& body) {
    return {body.position(), body.rotation(), body.velocity(), body.angularVelocity()};
}

race_bench::RaceSetup setupFor(const std::string& track, const Options& o) {
    race_bench::RaceSetup setup;
    setup.track = track;
    setup.cars = 1;  // the owner alone: nothing else on the track differs between the two games
    setup.laps = 99;
    setup.seed = o.seed;
    setup.choices = {0};
    return setup;
}

// The owner's race: its car's state at the end of every frame from the start on.
bool raceTheOwner(const std::string& track, const Options& o, std::vector<net::CarState>& states, float& length,
                  std::string& problem) {
    race_bench::ScratchDir dir;
    race_bench::RaceWorld world(dir.path(), o.seed);
    if (!world.load(setupFor(track, o)) || !world.runToStart()) {
        problem = world.problems;
        return false;
    }
    CarController* car = world.cars().at(0);
    length = carLength(car->object());
    const int frames = static_cast<int>(o.seconds / race_bench::kStep);
    for (int k = 0; k < frames; ++k) {
        world.engine.frame();
        states.push_back(stateOf(*car->rb));
    }
    return true;
}

struct Message {
    double sentTime;
    std::vector<std::uint8_t> bytes;
    net::CarState state;
};

// The copy's race: the same car on the same grid, its drive left to the replication, fed the
// owner's states at the rate through the delay. Errors per frame, from the first reception.
bool followTheOwner(const std::string& track, const Options& o, const std::vector<net::CarState>& owner,
                    std::vector<double>& copyError, std::vector<double>& lastStateError,
                    std::vector<double>& headingError, int& jumps, std::string& problem) {
    race_bench::ScratchDir dir;
    race_bench::RaceWorld world(dir.path(), o.seed);
    if (!world.load(setupFor(track, o)) || !world.runToStart()) {
        problem = world.problems;
        return false;
    }
    CarController* car = world.cars().at(0);
    if (auto* ai = car->get<CarAI>()) ai->setEnabled(false);
    car->b_btn_Acce = car->b_btn_Break = car->b_btn_Left = car->b_btn_Right = false;
    car->b_IsMine = false;  // as on a client that does not own the car

    // The replication on a fresh networked child, made while the store says the race is
    // online (an offline car's child removes itself); no session: the rate is its own.
    auto* store = world.engine.service<SettingsStore>();
    const std::string mode = store->getString(keys::WhichGameMode);
    store->setString(keys::WhichGameMode, keys::mode::OnlineMultiPlayer);
    SceneObject& tessel = car->object().addChild("Tessel");
    tessel.add<net::NetworkView>();
    auto& replication = tessel.add<TesselBodyView_KVR_Custom>();
    replication.currentSendRate = o.rate;
    store->setString(keys::WhichGameMode, mode);

    const double h = race_bench::kStep;
    const double delay = o.delayMs / 1000.0;
    std::deque<Message> inFlight;
    std::mt19937_64 loss(o.seed);
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    int nextTick = 0;
    bool heard = false;
    Vec3 lastReceived{0};
    for (std::size_t k = 0; k < owner.size(); ++k) {
        const double frameStart = static_cast<double>(k) * h;  // the end of frame k - 1
        // What the owner's last frame ended with goes out at the tick it reaches.
        if (k > 0 && frameStart + 1e-9 >= static_cast<double>(nextTick) / o.rate) {
            net::StreamWriter out;
            net::write(out, owner[k - 1]);
            if (draw(loss) >= o.drop) inFlight.push_back({frameStart, out.bytes(), owner[k - 1]});
            while (static_cast<double>(nextTick) / o.rate <= frameStart + 1e-9) ++nextTick;
        }
        while (!inFlight.empty() && inFlight.front().sentTime + delay <= frameStart + 1e-9) {
            net::StreamReader in(inFlight.front().bytes);
            const Vec3 before = car->rb->position();
            replication.readState(in, frameStart, inFlight.front().sentTime);
            // Only a jump moves the body while a state is read.
            if (glm::distance(before, car->rb->position()) > 1e-3f) ++jumps;
            lastReceived = inFlight.front().state.position;
            inFlight.pop_front();
            heard = true;
        }
        world.engine.frame();
        if (!heard) continue;
        copyError.push_back(glm::distance(car->rb->position(), owner[k].position));
        const float dot = std::min(1.0f, std::abs(glm::dot(car->rb->rotation(), owner[k].rotation)));
        headingError.push_back(glm::degrees(2.0 * std::acos(static_cast<double>(dot))));
        lastStateError.push_back(glm::distance(lastReceived, owner[k].position));
    }
    return true;
}

// Bytes on the wire (UDP payloads) for one replicated car: an owner streams one car's state
// at the rate to one other client through the room server; the traffic of the same room
// without the stream is taken away.
struct WireCost {
    double ownerSentPerSecond = 0;
    double copyReceivedPerSecond = 0;
    double idleSentPerSecond = 0;  // the room's own traffic (clock samples, keep-alives)
};

WireCost measureWire(int rate, double seconds) {
    using Clock = std::chrono::steady_clock;
    Log log(16, false);
    server::Server server({}, log);
    const std::string address = "127.0.0.1:" + std::to_string(server.port());
    net::NetClient owner, copy;
    const auto pumpFor = [&](double s) {
        const auto end = Clock::now() + std::chrono::duration<double>(s);
        while (Clock::now() < end) {
            server.service(1);
            owner.poll();
            copy.poll();
        }
    };
    const auto pumpUntil = [&](const auto& done) {
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < end && !done()) {
            server.service(1);
            owner.poll();
            copy.poll();
        }
        return done();
    };
    net::ClientSettings settings;
    settings.serverAddress = address;
    owner.connect(settings, "Owner");
    copy.connect(settings, "Copy");
    pumpUntil([&] { return owner.state() == net::ConnectionState::Connected && copy.state() == net::ConnectionState::Connected; });
    owner.createRoom("Wire");
    pumpUntil([&] { return owner.inRoom(); });
    copy.joinRoom("Wire");
    pumpUntil([&] { return copy.inRoom() && owner.players().size() == 2; });
    owner.setSendRate(rate);
    owner.setSerializationRate(rate);
    copy.setSendRate(rate);
    copy.setSerializationRate(rate);
    const net::NetView view = owner.instantiate("Falcon", {0, 0, 0}, {1, 0, 0, 0});
    pumpFor(1.0);  // clock samples and the creation settle

    WireCost cost;
    auto ownerBefore = owner.traffic();
    auto copyBefore = copy.traffic();
    pumpFor(seconds);
    cost.idleSentPerSecond = static_cast<double>(owner.traffic().sent - ownerBefore.sent) / seconds;
    const double idleReceived = static_cast<double>(copy.traffic().received - copyBefore.received) / seconds;

    net::CarState state;
    owner.setViewWriter(view.id, [&](net::StreamWriter& out) {
        state.position.z += 0.01f;  // a car on the move: every state differs
        net::write(out, state);
    });
    ownerBefore = owner.traffic();
    copyBefore = copy.traffic();
    pumpFor(seconds);
    cost.ownerSentPerSecond = static_cast<double>(owner.traffic().sent - ownerBefore.sent) / seconds - cost.idleSentPerSecond;
    cost.copyReceivedPerSecond =
        static_cast<double>(copy.traffic().received - copyBefore.received) / seconds - idleReceived;
    owner.disconnect();
    copy.disconnect();
    pumpFor(0.2);
    return cost;
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto next = [&] { return i + 1 < argc ? argv[++i] : "0"; };
        if (a == "--seconds") o.seconds = std::atof(next());
        else if (a == "--delay-ms") o.delayMs = std::atof(next());
        else if (a == "--rate") o.rate = std::max(1, std::atoi(next()));
        else if (a == "--drop") o.drop = std::clamp(std::atof(next()), 0.0, 1.0);
        else if (a == "--seed") o.seed = std::strtoull(next(), nullptr, 10);
        else o.tracks.push_back(a);
    }
    if (o.tracks.empty()) o.tracks = {"Speedway", "Hairpins"};
    return o;
}

}  // namespace
}  // namespace tarmac

int main(int argc, char** argv) {
    using namespace tarmac;
    const Options o = parse(argc, argv);
    fmt::print("replication of one CPU-driven car: {} states/s, {:.0f} ms delay, {:.0f} % lost, {:.0f} s of racing, seed {}\n",
               o.rate, o.delayMs, o.drop * 100, o.seconds, o.seed);
    fmt::print("position errors in car lengths; speed: the owner's mean, car lengths a second; jumps: states the copy\n"
               "jumped to; turn: the copy's rotation error in degrees, mean and 95th percentile\n");
    fmt::print("{:<10} {:>7} {:>11} {:>11} {:>11}   {:>11} {:>11}   {:>6} {:>6}   {:>5} {:>5}\n", "track", "length", "mean",
               "p95", "max", "last mean", "last p95", "speed", "jumps", "turn", "p95");
    int failures = 0;
    for (const std::string& track : o.tracks) {
        std::vector<net::CarState> owner;
        float length = 0;
        std::string problem;
        std::vector<double> copyError, lastError, headingError;
        int jumps = 0;
        if (!raceTheOwner(track, o, owner, length, problem) ||
            !followTheOwner(track, o, owner, copyError, lastError, headingError, jumps, problem) || length <= 0) {
            fmt::print("{:<10} could not be measured: {}\n", track, problem.empty() ? "no car length" : problem);
            ++failures;
            continue;
        }
        for (double& e : copyError) e /= length;
        for (double& e : lastError) e /= length;
        const Stats copy = statsOf(copyError), last = statsOf(lastError), heading = statsOf(headingError);
        double speed = 0;
        for (const net::CarState& st : owner) speed += glm::length(st.velocity);
        speed /= static_cast<double>(owner.size()) * length;
        fmt::print("{:<10} {:>7.2f} {:>11.3f} {:>11.3f} {:>11.3f}   {:>11.3f} {:>11.3f}   {:>6.2f} {:>6}   {:>5.1f} {:>5.1f}\n",
                   track, length, copy.mean, copy.p95, copy.max, last.mean, last.p95, speed, jumps, heading.mean,
                   heading.p95);
    }
    fmt::print("(\"last\": showing the last state received, without extrapolation, prediction or steering)\n");

    const WireCost wire = measureWire(o.rate, 5.0);
    fmt::print("wire, one car at {} states/s through the room server (UDP payloads):\n", o.rate);
    fmt::print("  owner sends {:.0f} B/s for the stream (idle room: {:.0f} B/s of its own)\n", wire.ownerSentPerSecond,
               wire.idleSentPerSecond);
    fmt::print("  the other client receives {:.0f} B/s for it\n", wire.copyReceivedPerSecond);
    fmt::print("  state payload: {} B x {} = {} B/s\n", net::kCarStateBytes, o.rate, net::kCarStateBytes * o.rate);
    return failures == 0 ? 0 : 1;
}
