// Frame time of the rendering test scene: the null backend, and OpenGL at 1280x720 per quality
// level (skipped without a display). Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/render/bench_render
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/render/install.hpp"
#include "platform/render/renderer.hpp"
#include "test_scene.hpp"
#ifdef TARMAC_BENCH_GL
#include "platform/render/display.hpp"
#include "platform/render/gl/gl_install.hpp"
#endif

namespace tarmac::render::bench {
namespace {

// Settings shared by every benchmark here; turning off stderr logging keeps log output from adding
// to the measured time.
EngineOptions quiet() {
    EngineOptions o;
    o.logToStderr = false;
    return o;
}

void BM_NullRendererFrame(benchmark::State& state) {
    Engine engine(quiet());
    // The engine takes ownership of the draw list; the reference stays usable for filling it with
    // the scene's quads.
    auto& drawList = engine.provide<ui::DrawList>(std::make_unique<ui::DrawList>());
    installNullRenderer(engine);
    const TestScene scene = buildTestScene(engine, drawList, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        moveCars(engine, 0.1f);
        engine.frame();
    }
    // With the argument 300 this reports 309: the ground, 300 props and 8 car bodies.
    state.counters["meshes"] = scene.meshes;
}
BENCHMARK(BM_NullRendererFrame)->Arg(300)->Unit(benchmark::kMicrosecond);

// Times only scene gathering and camera planning, with no renderer installed and the cars standing
// still. Both output containers live outside the loop, so their storage can be reused from one
// iteration to the next.
void BM_GatherAndPlan(benchmark::State& state) {
    Engine engine(quiet());
    ui::DrawList drawList;
    buildTestScene(engine, drawList, static_cast<int>(state.range(0)));
    SceneContents contents;
    std::vector<CameraPass> passes;
    for (auto _ : state) {
        gatherScene(engine.scene(), contents);
        planCameras(contents.cameras, {1280, 720}, {}, passes);
        benchmark::DoNotOptimize(passes.data());
    }
}
BENCHMARK(BM_GatherAndPlan)->Arg(300)->Unit(benchmark::kMicrosecond);

#ifdef TARMAC_BENCH_GL
// The first argument is the number of props, the second the quality level, which must also be a
// valid index into the display's level names for the label.
void BM_GlFrame(benchmark::State& state) {
    Engine engine(quiet());
    auto& drawList = engine.provide<ui::DrawList>(std::make_unique<ui::DrawList>());
    gl::WindowOptions options;
    // With vsync on, a frame would wait for the display's refresh and the result would show that
    // wait instead of the rendering cost.
    options.vsync = false;
    options.resizable = false;
    options.qualityLevel = static_cast<int>(state.range(1));
    Renderer* renderer = gl::installGlRenderer(engine, options);
    if (!renderer) {
        state.SkipWithError("no window or OpenGL 3.3 (run under xvfb-run)");
        return;
    }
    const TestScene scene = buildTestScene(engine, drawList, static_cast<int>(state.range(0)));
    // The first frames compile shaders and upload meshes.
    engine.runFrames(10);
    for (auto _ : state) {
        moveCars(engine, 0.1f);
        engine.frame();
    }
    state.counters["meshes"] = scene.meshes;
    // These counters are read once after the loop, so they are not averages over the timed frames.
    state.counters["drawn"] = renderer->stats().meshesDrawn;
    state.counters["drawCalls"] = renderer->stats().drawCalls;
    state.SetLabel(engine.service<Display>()->qualityLevelNames()[static_cast<std::size_t>(state.range(1))]);
}
// The {0, 1} case still draws the ground and the cars, 9 meshes, and so gives a floor to compare
// the 30 and 300 prop cases with. The three runs with 300 props differ only in quality level.
BENCHMARK(BM_GlFrame)
    ->Args({0, 1})
    ->Args({30, 1})
    ->Args({300, 0})
    ->Args({300, 1})
    ->Args({300, 2})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
#endif

}  // namespace
}  // namespace tarmac::render::bench
