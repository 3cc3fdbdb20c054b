// A whole frame of a map, headless, with every server the game runs: the player held running by
// the stick, the bystanders, the lights, the roofs that step aside, the canvas. A steady frame
// allocates nothing.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "app/RegisterComponents.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"

using namespace hh;

static void RunMapFrames(benchmark::State& state, const char* map) {
    Paths::SetAssetsDir(HH_BENCH_ASSETS_DIR);
    RegisterAllComponents();
    Engine engine;
    InputSystem input(engine, InputSystem::Mode::Headless);
    PhysicsWorld physics(engine);
    AudioSystem audio(engine, AudioSystem::Mode::Headless);
    Renderer renderer(engine);
    UiSystem ui(engine);
    ui.SetRenderer(&renderer);
    SceneLoader::Install(engine);
    if (!engine.LoadSceneNow(map)) {
        state.SkipWithError("the map did not load");
        return;
    }
    // Run in a circle so the player keeps moving, turning and animating.
    int frame = 0;
    auto step = [&] {
        const float a = float(frame++) * 0.01f;
        input.SetControlAxis("Horizontal 1", std::cos(a));
        input.SetControlAxis("Vertical 1", std::sin(a));
        engine.Frame(1.0 / 60);
    };
    for (int i = 0; i < 240; ++i)
        step();
    const size_t before = bench::AllocationCount();
    size_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    state.counters["allocs/frame"] = double(bench::AllocationCount() - before) / double(frames);
    state.counters["drawCalls"] = double(renderer.DrawCalls());
    engine.GetWorld().Clear(false);  // before the servers its components talk to
}

static void BM_OldFarmFrame(benchmark::State& state) {
    RunMapFrames(state, "Old Farm");
}
BENCHMARK(BM_OldFarmFrame);

static void BM_MapFrame(benchmark::State& state, const char* map) {
    RunMapFrames(state, map);
}
BENCHMARK_CAPTURE(BM_MapFrame, GasStation, "Gas Station");
BENCHMARK_CAPTURE(BM_MapFrame, NightCity, "Night City");
