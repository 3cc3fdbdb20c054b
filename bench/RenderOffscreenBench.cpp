// Old Farm drawn through the real GL path (the game's own shaders, llvmpipe under Xvfb) into
// an offscreen 2340x1080 target, the size of a phone in landscape, each frame waited for on the
// GPU: once as the game draws it and once with every light off, so no shadow map and no light
// loop, to show what shadows and lights cost. Skipped without a display that gives GLES 3.0.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "AllocationCounter.h"
#include "app/RegisterComponents.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/render/Window.h"
#include "platform/ui/Ui.h"
#include "support/DataFolder.h"

using namespace hh;

namespace {

constexpr int kWidth = 2340, kHeight = 1080;

// The window only carries the GL context; frames go to the offscreen target. Kept for the
// whole run, as closing it unloads the GL driver.
Window* SharedWindow(std::string& why) {
    static std::string error;
    static Window* window = [] {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            error = "no DISPLAY (run under xvfb-run -a)";
            return static_cast<Window*>(nullptr);
        }
        WindowOptions options;
        options._width = 320;
        options._height = 240;
        options._vsync = false;
        return Window::Create(options, error).release();
    }();
    why = error;
    return window;
}

void OldFarmOffscreen(benchmark::State& state, bool lights) {
    std::string why;
    Window* window = SharedWindow(why);
    if (!window) {
        state.SkipWithError(("skipped, no GL context: " + why).c_str());
        return;
    }
    Paths::SetAssetsDir(HH_BENCH_ASSETS_DIR);
    RegisterAllComponents();
    const test::DataFolder data("hh-bench");
    Engine engine;
    InputSystem input(engine, InputSystem::Mode::Headless);
    PhysicsWorld physics(engine);
    AudioSystem audio(engine, AudioSystem::Mode::Headless);
    Renderer renderer(engine, window);
    renderer.SetOffscreenSize(kWidth, kHeight);
    input.SetScreenSize(Vec2(kWidth, kHeight));
    UiSystem ui(engine);
    ui.SetRenderer(&renderer);
    SceneLoader::Install(engine);
    if (!engine.LoadSceneNow("Old Farm")) {
        state.SkipWithError("Old Farm did not load");
        return;
    }
    if (!lights) {
        std::vector<Light*> all;
        engine.GetWorld().FindComponents(all);
        for (Light* l : all)
            l->SetEnabled(false);
    }
    // Run in a circle so the player keeps moving, turning and animating.
    int frame = 0;
    auto step = [&] {
        const float a = float(frame++) * 0.01f;
        input.SetControlAxis("Horizontal 1", std::cos(a));
        input.SetControlAxis("Vertical 1", std::sin(a));
        engine.Frame(1.0 / 60);
        renderer.FinishFrame();
        renderer.WaitForGpu();
    };
    // Long enough for the casters that stand still to settle into the kept shadow map, whose
    // first drawing makes the driver build its code for that pass.
    for (int i = 0; i < 90; ++i)
        step();
    const size_t before = bench::AllocationCount();
    size_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    state.counters["allocs/frame"] = double(bench::AllocationCount() - before) / double(frames);
    state.counters["triangles"] = double(renderer.Triangles());
    state.counters["fragments"] = double(renderer.FragmentsEstimate());
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    engine.GetWorld().Clear(false);  // before the servers its components talk to
}

}  // namespace

BENCHMARK_CAPTURE(OldFarmOffscreen, asPlayed, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(OldFarmOffscreen, lightsOff, false)->Unit(benchmark::kMillisecond)->UseRealTime();
