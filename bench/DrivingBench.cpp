// A whole Old Farm frame at the wheel: the player rides the pickup, the throttle held and the
// steering swinging, so the controls, the vehicle, its engine note, the fuel gauge and the
// zooming camera all work every frame. A steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocationCounter.h"
#include "SteadyPlay.h"
#include "app/RegisterComponents.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"
#include "player/PlayerControllerScript.h"
#include "support/DataFolder.h"

using namespace hh;

static void BM_OldFarmDrivingFrame(benchmark::State& state) {
    Paths::SetAssetsDir(HH_BENCH_ASSETS_DIR);
    RegisterAllComponents();
    const test::DataFolder data("hh-bench");
    Engine engine;
    InputSystem input(engine, InputSystem::Mode::Headless);
    PhysicsWorld physics(engine);
    AudioSystem audio(engine, AudioSystem::Mode::Headless);
    Renderer renderer(engine);
    UiSystem ui(engine);
    ui.SetRenderer(&renderer);
    SceneLoader::Install(engine);
    if (!engine.LoadSceneNow("Old Farm")) {
        state.SkipWithError("Old Farm did not load");
        return;
    }
    Object* playerObject = engine.GetWorld().Find("Player Root/Player");
    auto* player = playerObject ? playerObject->GetComponent<PlayerControllerScript>() : nullptr;
    if (!player) {
        state.SkipWithError("Old Farm has no player");
        return;
    }
    engine.Frame(1.0 / 60);
    player->InteractWithAuto();
    if (!player->_isInVehicle) {
        state.SkipWithError("the player did not get into the vehicle");
        return;
    }
    bench::KeepPlaying(engine.GetWorld());
    int frame = 0;
    auto step = [&] {
        input.SetControlButton("Fire1", true);
        input.SetControlAxis("Horizontal 1", std::sin(float(frame++) * 0.02f));
        engine.Frame(1.0 / 60);
    };
    for (int i = 0; i < bench::kWarmUpFrames; ++i)
        step();
    const size_t before = bench::AllocationCount();
    size_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    state.counters["allocs/frame"] = double(bench::AllocationCount() - before) / double(frames);
    engine.GetWorld().Clear(false);  // before the servers its components talk to
}
BENCHMARK(BM_OldFarmDrivingFrame);
