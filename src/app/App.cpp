#include "app/App.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

#include "app/AppOptions.h"
#include "app/DecalPaintBridge.h"
#include "app/GraphicsSetup.h"
#include "app/RegisterComponents.h"
#include "menu/RegisterMenuComponents.h"
#include "platform/ads/Ads.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/render/Window.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace hh {

namespace {

namespace fs = std::filesystem;

std::string ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/hordehunt";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/hordehunt";
    return "./hordehunt-data";
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v)
            return true;
    return false;
}

bool WriteReport(const std::string& path, const Engine& engine, const std::string& scene,
                 uint64_t frames) {
    nlohmann::json report;
    report["scene"] = scene;
    report["frames"] = frames;
    report["time"] = const_cast<Engine&>(engine).GetTime().GameTime();
    RunReport::Fill(report);
    report["errors"] = Log::Errors();
    report["droppedErrors"] = Log::DroppedErrorCount();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    // An error line may quote a path or a file's bytes that are not UTF-8; they must not stop
    // the report from being written.
    out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return bool(out);
}

}  // namespace

int RunApp(int argc, const char* const* argv) {
    // The report lists this run's errors, not those of whatever ran before it in the process.
    Log::ClearErrors();
    AppOptions options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "error: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options._help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    Log::SetVerbose(options._verbose);

    const std::string assets =
        options._assetsDir.empty() ? ExecutableDir() + "/assets" : options._assetsDir;
    std::error_code ec;
    if (!fs::is_directory(assets + "/scenes", ec)) {
        std::fprintf(stderr, "error: assets folder '%s' does not exist or has no scenes\n",
                     assets.c_str());
        return 2;
    }
    Paths::SetAssetsDir(assets);
    // Sounds are generated into the build's own assets; an --assets folder from the source tree
    // still finds them there.
    AudioClip::AddSearchDirectory(ExecutableDir() + "/assets/sounds");
    const std::string data = options._dataDir.empty() ? DefaultDataDir() : options._dataDir;
    Paths::SetDataDir(data);

    // A window unless asked for none or there is no display to open one on.
    std::unique_ptr<Window> window;
    if (!options._headless && HasDisplay()) {
        WindowOptions windowOptions;
        windowOptions._width = options._windowWidth;
        windowOptions._height = options._windowHeight;
        std::string windowError;
        window = Window::Create(windowOptions, windowError);
        if (!window)
            Log::Warning(windowError + "; running headless");
    }
    const bool headless = !window;
    if (options._autoplay)
        Log::Warning(
            "--autoplay: the bot comes with the round loop; this run takes the input "
            "as usual");
    if (!options._screenshot.empty() && headless)
        Log::Warning("--screenshot needs a window; no screenshot is written headless");
    RegisterAllComponents();
    Engine engine;
    engine.GetRandom().Seed(options._seed);
    // Creates the folder; one that cannot be written leaves progress in memory (and says so).
    ProgressStore store(engine);
    store.Open(data);
    ReportProgress(store);
    // Every server joins the engine as it is made; the engine runs them in its own order.
    // Input scripts are read whole before the run, so a bad line stops it before frame 0.
    InputSystem input(engine, headless ? InputSystem::Mode::Headless : InputSystem::Mode::Window);
    if (!options._replay.empty() && !input.LoadReplay(options._replay, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    if (!options._record.empty() && !input.StartRecording(options._record, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }

    if (window) {
        input.AddSdlListener(window.get());
        input.SetScreenSize(window->DrawableSize());
    }
    PhysicsWorld physics(engine);
    DecalPaintBridge stains(engine.GetWorld());
    physics.SetPaintListener(&stains);
    // Sound keeps its clock without a device, so "is playing" answers the same headless.
    AudioSystem audio(engine, headless ? AudioSystem::Mode::Headless : AudioSystem::Mode::Device);
    Renderer renderer(engine, window.get());
    RunReport::AddProvider(&renderer, "drawCalls", [&renderer] { return renderer.DrawCalls(); });
    renderer.SetQuality(ChooseGraphicsQuality(data, options._quality));
    RunReport::AddProvider(&renderer, "render", [&renderer] { return RenderReport(renderer); });
    // The canvas lays out, takes taps and feeds the on-screen sticks even without a renderer;
    // it draws after the world, over it.
    UiSystem ui(engine);
    ui.SetRenderer(&renderer);
    AdsService ads(engine, MakeAdProvider(options._ads));
    SceneLoader::Install(engine);
    // The scene goes before the systems its components talk to as they shut down.
    struct SceneTeardown {
        Engine& _engine;
        ~SceneTeardown() { _engine.GetWorld().Clear(false); }
    } teardown{engine};

    if (!engine.LoadSceneNow(options._scene)) {
        if (!options._report.empty())
            WriteReport(options._report, engine, options._scene, 0);
        return 2;
    }

    // Headless frames are a fixed 60 Hz, run as fast as the CPU allows. Window frames take the
    // real time between them, except in a counted or screenshot run, which steps at 60 Hz like
    // a headless one so the same frames give the same game whatever the display's speed.
    const double frameSeconds = 1.0 / 60.0;
    uint64_t frames = 0;
    double nextProgress = 1.0;
    const bool fixedStep = headless || options._frames || !options._screenshot.empty();
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        if (options._frames && int64_t(frames) >= *options._frames)
            break;
        if (options._seconds && engine.GetTime().GameTime() >= *options._seconds - 1e-9)
            break;
        // A game left frozen (a pause, a panel) never reaches its game seconds: give up after
        // a generous share of real time rather than run for ever.
        if (options._seconds && engine.GetTime().RealTime() >= 4 * *options._seconds + 10) {
            Log::Error("the game stayed frozen: " + std::to_string(*options._seconds) +
                       " s of game time were not reached");
            break;
        }
        if (!options._frames && !options._seconds && headless && frames >= 600)
            break;
        if (engine.QuitRequested())
            break;
        double dt = frameSeconds;
        if (!fixedStep) {
            const auto now = std::chrono::steady_clock::now();
            if (frames)
                dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        engine.Frame(dt);
        if (window) {
            // Reading the frame back stalls the GPU, so a counted run keeps only its last one.
            if (!options._screenshot.empty())
                window->SetCapture(!options._frames || int64_t(frames) + 1 >= *options._frames);
            window->Present();
            // Without vsync (refused, or a hidden window) keep to the target frame rate rather
            // than spin the processor.
            const int target = engine.GetTime().TargetFrameRate();
            if (!fixedStep && target > 0) {
                const auto due = last + std::chrono::duration<double>(1.0 / target);
                if (std::chrono::steady_clock::now() < due)
                    std::this_thread::sleep_until(due);
            }
        }
        ++frames;
        if (headless && engine.GetTime().RealTime() >= nextProgress) {
            std::printf("frame %llu, %.1f s, scene '%s'\n", (unsigned long long)frames,
                        engine.GetTime().GameTime(), engine.ActiveSceneName().c_str());
            std::fflush(stdout);
            nextProgress += 1.0;
        }
    }
    std::printf("ran %llu frames (%.2f s of game time) in scene '%s', %zu errors\n",
                (unsigned long long)frames, engine.GetTime().GameTime(),
                engine.ActiveSceneName().c_str(), Log::Errors().size() + Log::DroppedErrorCount());
    if (window && !options._screenshot.empty()) {
        std::string shotError;
        if (!window->SaveCapturedFrame(options._screenshot, shotError)) {
            std::fprintf(stderr, "error: screenshot: %s\n", shotError.c_str());
            return 2;
        }
    }
    if (!options._report.empty() &&
        !WriteReport(options._report, engine, engine.ActiveSceneName(), frames)) {
        std::fprintf(stderr, "error: cannot write report '%s'\n", options._report.c_str());
        return 2;
    }
    return 0;
}

}  // namespace hh
