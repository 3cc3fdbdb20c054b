// A whole frame of a map, headless, with every server the game runs: the player held running by
// the stick, the bystanders, the lights, the roofs that step aside, the canvas. A steady frame
// allocates nothing.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "SteadyPlay.h"
#include "app/RegisterComponents.h"
#include "game/GameManagerScript.h"
#include "platform/assets/Assets.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "player/PlayerControllerScript.h"
#include "support/DataFolder.h"
#include "support/MapServers.h"

using namespace hh;

namespace {

// The bench's data folder comes first, so it outlasts the engine.
struct BenchData {
    test::DataFolder data{"hh-bench"};
};

// Every server a map runs, headless, around one loaded map.
struct MapServers : BenchData, test::MapServers {
    bool Load(const char* map) {
        Paths::SetAssetsDir(HH_BENCH_ASSETS_DIR);
        RegisterAllComponents();
        return test::MapServers::Load(map);
    }
    // Runs `step` once an iteration and reports the allocations per frame.
    template <class Step>
    void Measure(benchmark::State& state, Step&& step) {
        const size_t before = bench::AllocationCount();
        size_t frames = 0;
        for (auto _ : state) {
            step();
            ++frames;
        }
        state.counters["allocs/frame"] = double(bench::AllocationCount() - before) / double(frames);
    }
};

}  // namespace

static void RunMapFrames(benchmark::State& state, const char* map) {
    MapServers m;
    if (!m.Load(map)) {
        state.SkipWithError("the map did not load");
        return;
    }
    bench::KeepPlaying(m.engine.GetWorld());
    // Run in a circle so the player keeps moving, turning and animating.
    int frame = 0;
    auto step = [&] {
        const float a = float(frame++) * 0.01f;
        m.input.SetControlAxis("Horizontal 1", std::cos(a));
        m.input.SetControlAxis("Vertical 1", std::sin(a));
        m.engine.Frame(1.0 / 60);
    };
    for (int i = 0; i < bench::kWarmUpFrames; ++i)
        step();
    m.Measure(state, step);
    state.counters["drawCalls"] = double(m.renderer.DrawCalls());
    // 1 when the measured frames were play, not a round's tally or a fallen player's panel.
    const GameManagerScript* manager = GameManagerScript::Instance(m.engine);
    state.counters["fighting"] =
        manager && manager->State() == GameManagerScript::GameState::Fighting;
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

// The frames of a frozen farm: the pause window, or the death panel counting its offer down on
// real time (180 frames, inside the 3.5 s offer). Neither allocates.
static void BM_OldFarmFrozenFrame(benchmark::State& state, bool dead) {
    MapServers m;
    if (!m.Load("Old Farm") || !GameManagerScript::Instance(m.engine)) {
        state.SkipWithError("the map did not load");
        return;
    }
    m.Frames(60);
    if (dead) {
        Object* player = m.engine.GetWorld().Find("Player Root/Player");
        player->GetComponent<PlayerControllerScript>()->TakeDamage(1e6f);
        m.Frames(61);  // the second the body falls
    } else {
        GameManagerScript::Instance(m.engine)->SwitchPause();
        m.Frames(1);
    }
    m.Measure(state, [&] { m.engine.Frame(1.0 / 60); });
    state.counters["offering"] =
        GameManagerScript::Instance(m.engine)->State() == GameManagerScript::GameState::Offering;
}
BENCHMARK_CAPTURE(BM_OldFarmFrozenFrame, Paused, false)->Iterations(180);
BENCHMARK_CAPTURE(BM_OldFarmFrozenFrame, DeathOffer, true)->Iterations(180);
