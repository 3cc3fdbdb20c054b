// Frames of the menu room, headless, with every server: at rest on the first board and with
// the garage open (its model turning on the stand, the lamps flickering). The navigation step
// runs every frame but only a tap does work, so a steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "app/RegisterComponents.h"
#include "menu/MenuManagerScript.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "support/DataFolder.h"

using namespace hh;

static void BM_MenuFrame(benchmark::State& state) {
    Paths::SetAssetsDir(HH_BENCH_ASSETS_DIR);
    RegisterAllComponents();
    const test::DataFolder data("hh-bench");
    Engine engine;
    ProgressStore store(engine);
    store.OpenInMemory();
    InputSystem input(engine, InputSystem::Mode::Headless);
    PhysicsWorld physics(engine);
    AudioSystem audio(engine, AudioSystem::Mode::Headless);
    Renderer renderer(engine);
    UiSystem ui(engine);
    ui.SetRenderer(&renderer);
    SceneLoader::Install(engine);
    if (!engine.LoadSceneNow("Main Menu")) {
        state.SkipWithError("Main Menu did not load");
        return;
    }
    auto* menu = engine.GetWorld().FindComponent<MenuManagerScript>();
    if (state.range(0) == 1) {
        menu->_currentMenu = MenuManagerScript::Menus::Selector;
        menu->TapRoomObject(*engine.GetWorld().Find(
            "Level/Main Menu Section/Interactive Objects/Board Origin 2/VEHICLES BUTTON"));
    }
    for (int i = 0; i < 240; ++i)
        engine.Frame(1.0 / 60);
    const size_t before = bench::AllocationCount();
    size_t frames = 0;
    for (auto _ : state) {
        engine.Frame(1.0 / 60);
        ++frames;
    }
    state.counters["allocs/frame"] = double(bench::AllocationCount() - before) / double(frames);
    state.counters["drawCalls"] = double(renderer.DrawCalls());
    state.SetLabel(state.range(0) == 1 ? "garage open" : "first board");
    engine.GetWorld().Clear(false);  // before the servers its components talk to
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1);
