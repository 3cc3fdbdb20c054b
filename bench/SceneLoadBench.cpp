// Loading a scene of many physics bodies: N crates on a ground, read from scene text and
// brought into the physics world by the first step. The cost per crate must stay flat as N
// grows (time / N is reported as us_per_crate).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/RegisterComponents.h"
#include "platform/assets/Assets.h"
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

using namespace hh;

namespace {

std::string CrateScene(int count) {
    std::string text =
        R"({"objects": [{"name": "Ground", "components": [)"
        R"({"type": "MeshCollider", "_primitive": "Plane", "_size": [400, 0, 400]}]})";
    const int side = 100;
    for (int i = 0; i < count; ++i) {
        // A grid of stacks three high, so crates rest on each other as well as on the ground.
        const int column = i / 3, level = i % 3;
        text += ", {\"prefab\": \"Crate\", \"name\": \"Crate " + std::to_string(i) +
                "\", \"position\": [" + std::to_string((column % side) * 1.5 - 75) + ", " +
                std::to_string(0.5 + level * 1.01) + ", " +
                std::to_string((column / side) * 1.5 - 75) + "]}";
    }
    return text + "]}";
}

void BM_LoadSceneOfCrates(benchmark::State& state) {
    Paths::SetAssetsDir(HH_BENCH_ASSETS_DIR);
    RegisterAllComponents();
    const int count = int(state.range(0));
    const std::string text = CrateScene(count);
    double seconds = 0;
    int64_t loads = 0;
    for (auto _ : state) {
        Engine engine;
        PhysicsWorld physics(engine);
        const auto start = std::chrono::steady_clock::now();
        if (!SceneLoader::LoadSceneText(engine, text, "crates")) {
            state.SkipWithError("the crate scene did not load");
            return;
        }
        physics.FixedStep(Time::kFixedDeltaTime);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++loads;
        benchmark::DoNotOptimize(physics.ContactCount());
        state.PauseTiming();  // tearing the scene down is not part of loading it
        engine.GetWorld().Clear(false);
        state.ResumeTiming();
    }
    state.counters["us_per_crate"] = seconds / double(loads) / count * 1e6;
}

}  // namespace

BENCHMARK(BM_LoadSceneOfCrates)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
