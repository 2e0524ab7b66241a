// Costs of the per-frame math of the CPU cars: route points (three per car and frame) and
// response-curve look-ups (several per car and physics step).
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/curve.hpp"
#include "platform/core/route.hpp"

namespace {

constexpr std::size_t kSamples = 4096;  // power of two: the index wraps with a mask

// A wobbly closed loop of about 2 km, like a track's centre line.
std::vector<glm::vec3> trackWaypoints(std::size_t count) {
    std::vector<glm::vec3> points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const float r = 320.0f + 25.0f * std::sin(5.0f * a) + 10.0f * std::cos(13.0f * a);
        points.emplace_back(r * std::cos(a), 4.0f * std::sin(3.0f * a), r * std::sin(a));
    }
    return points;
}

std::vector<float> sampleDistances(float from, float to) {
    std::mt19937 gen(12345);
    std::uniform_real_distribution<float> pick(from, to);
    std::vector<float> out(kSamples);
    for (float& d : out) d = pick(gen);
    return out;
}

void BM_GetRoutePoint(benchmark::State& state) {
    tarmac::RoutePath route;
    route.setWaypoints(trackWaypoints(static_cast<std::size_t>(state.range(0))), state.range(1) != 0);
    // Mostly within the lap, some beyond either end so that wrapping is paid for too.
    const std::vector<float> dists = sampleDistances(-0.1f * route.Length(), 1.1f * route.Length());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(route.GetRoutePoint(dists[i]));
        i = (i + 1) & (kSamples - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetRoutePoint)->ArgNames({"waypoints", "smooth"})->Args({200, 1})->Args({200, 0})->Args({2000, 1});

void BM_CurveEvaluate(benchmark::State& state) {
    tarmac::Curve curve;
    const float values[] = {0.0f, 0.3f, 0.55f, 0.7f, 0.82f, 0.9f, 0.96f, 1.0f};
    for (int k = 0; k < 8; ++k) curve.addKey({k / 7.0f, values[k], 0.8f, 0.6f});
    const std::vector<float> ts = sampleDistances(-0.1f, 1.1f);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.evaluate(ts[i]));
        i = (i + 1) & (kSamples - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CurveEvaluate);

}  // namespace
