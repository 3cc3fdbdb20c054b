#include "app/App.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

#include "app/AppOptions.h"
#include "app/DecalPaintBridge.h"
#include "app/GraphicsSetup.h"
#include "app/RegisterComponents.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/GamesLog.h"
#include "menu/RegisterMenuComponents.h"
#include "platform/ads/Ads.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/core/OutputFile.h"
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

// The player's own folder, never the one the game was started from (a build tree, a test's
// folder): without HOME the account's home stands in, as it does for "~". Empty when there is none.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/hordehunt";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* account = ::getpwuid(::getuid());
        home = account ? account->pw_dir : nullptr;
    }
    return home && *home ? std::string(home) + "/.local/share/hordehunt" : std::string();
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v)
            return true;
    return false;
}

int ArgumentError(const std::string& what) {
    std::fprintf(stderr, "error: %s\n", Log::Quote(what, Log::kLineLimit).c_str());
    return 2;
}

bool WriteReport(const std::string& path, const Engine& engine, const std::string& scene,
                 uint64_t frames) {
    nlohmann::json report;
    report["scene"] = scene;
    report["frames"] = frames;
    report["time"] = const_cast<Engine&>(engine).GetTime().GameTime();
    engine.Report().Fill(report);
    report["errors"] = Log::Errors();
    report["droppedErrors"] = Log::DroppedErrorCount();
    // An error line may quote a path or a file's bytes that are not UTF-8; they must not stop
    // the report from being written.
    const std::string text =
        report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    if (!OutputFile::WriteWhole(path, text, error)) {
        std::fprintf(stderr, "error: report: %s\n", error.c_str());
        return false;
    }
    return true;
}

// The same file, whether or not it exists yet: an output must never be written over the
// player's progress.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec))
        return true;
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ca.empty() && ca == cb;
}

// False (with the error line written) when an output file names the store or its journals.
bool OutputsSpareTheStore(const AppOptions& options, const std::string& dataDir) {
    const fs::path store = fs::path(dataDir) / ProgressStore::kFileName;
    for (const std::string* output : {&options._report, &options._record, &options._screenshot}) {
        if (output->empty())
            continue;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            if (SameFile(*output, store.string() + suffix)) {
                std::fprintf(stderr, "error: '%s' is the progress store; choose another file\n",
                             output->c_str());
                return false;
            }
        }
    }
    return true;
}

// Sets the assets and data folders; false (with the error line written) when the folders
// cannot be used.
bool SetUpFolders(const AppOptions& options) {
    const std::string assets =
        options._assetsDir.empty() ? ExecutableDir() + "/assets" : options._assetsDir;
    std::error_code ec;
    if (!fs::is_directory(assets + "/scenes", ec)) {
        std::fprintf(stderr, "error: assets folder '%s' does not exist or has no scenes\n",
                     assets.c_str());
        return false;
    }
    Paths::SetAssetsDir(assets);
    // Sounds are generated into the build's own assets; an --assets folder from the source tree
    // still finds them there.
    AudioClip::AddSearchDirectory(ExecutableDir() + "/assets/sounds");
    const std::string data = options._dataDir.empty() ? DefaultDataDir() : options._dataDir;
    if (data.empty()) {
        std::fprintf(stderr,
                     "error: no data folder: pass --data-dir, or set XDG_DATA_HOME or HOME\n");
        return false;
    }
    if (!OutputsSpareTheStore(options, data))
        return false;
    Paths::SetDataDir(data);
    return true;
}

// A window unless asked for none or there is no display to open one on.
std::unique_ptr<Window> OpenWindow(const AppOptions& options) {
    if (options._headless || !HasDisplay())
        return nullptr;
    WindowOptions windowOptions;
    windowOptions._width = options._windowWidth;
    windowOptions._height = options._windowHeight;
    std::string windowError;
    std::unique_ptr<Window> window = Window::Create(windowOptions, windowError);
    if (!window)
        Log::Warning(windowError + "; running headless");
    return window;
}

void WarnAboutUnusedFlags(const AppOptions& options, bool headless) {
    if (options._autoplay && !options._replay.empty())
        Log::Warning("--autoplay: a replayed run plays the script; the bot stays out of it");
    if (options._autoplayRounds > 0 && !options._autoplay)
        Log::Warning("--autoplay-rounds counts the bot's rounds; without --autoplay it is unused");
    if (!options._screenshot.empty() && headless)
        Log::Warning("--screenshot needs a window; no screenshot is written headless");
}

// The frame loop: runs until the counted frames or seconds are done or the game quits.
class FrameLoop {
public:
    FrameLoop(Engine& engine, Window* window, const AppOptions& options, AutoplayBot* bot,
              GamesLog& games)
        : _engine(engine),
          _window(window),
          _options(options),
          _bot(bot),
          _games(games),
          _sceneLoads(engine.SceneLoadCount()),
          // Headless frames are a fixed 60 Hz, run as fast as the CPU allows. Window frames take
          // the real time between them, except in a counted or screenshot run, which steps at
          // 60 Hz like a headless one so the same frames give the same game whatever the
          // display's speed.
          _fixedStep(!window || options._frames || !options._screenshot.empty()) {}

    uint64_t Run() {
        _last = std::chrono::steady_clock::now();
        while (!Done()) {
            // The bot looks at the last frame and answers before this one polls its input.
            if (_bot)
                _bot->Think();
            _engine.Frame(NextFrameSeconds());
            _games.Observe();
            WatchForUntilScene();
            if (_window)
                Present();
            ++_frames;
            if (!_window)
                PrintProgress();
            SaveKeptProgress();
        }
        return _frames;
    }

private:
    // --until-scene: the frame after the scene's load is its first; the run ends after it.
    void WatchForUntilScene() {
        if (_options._untilScene.empty())
            return;
        if (_untilSceneReached) {
            _untilSceneDone = true;
            return;
        }
        if (_engine.SceneLoadCount() != _sceneLoads) {
            _sceneLoads = _engine.SceneLoadCount();
            _untilSceneReached = _engine.ActiveSceneName() == _options._untilScene;
        }
    }

    bool Done() {
        if (_untilSceneDone)
            return true;
        const Time& time = _engine.GetTime();
        if (_options._frames && int64_t(_frames) >= *_options._frames)
            return true;
        if (_options._seconds && time.GameTime() >= *_options._seconds - 1e-9)
            return true;
        // A game left frozen (a pause, a panel) never reaches its game seconds: give up after
        // a generous share of real time rather than run for ever.
        if (_options._seconds && time.RealTime() >= 4 * *_options._seconds + 10) {
            Log::Error("the game stayed frozen: " + std::to_string(*_options._seconds) +
                       " s of game time were not reached");
            return true;
        }
        if (!_options._frames && !_options._seconds && !_window && _frames >= 600)
            return true;
        return _engine.QuitRequested();
    }

    double NextFrameSeconds() {
        if (_fixedStep)
            return kFrameSeconds;
        const auto now = std::chrono::steady_clock::now();
        const double dt =
            _frames ? std::chrono::duration<double>(now - _last).count() : kFrameSeconds;
        _last = now;
        return dt;
    }

    void Present() {
        // Reading the frame back stalls the GPU, so a counted run keeps only its last one.
        if (!_options._screenshot.empty())
            _window->SetCapture(!_options._frames || int64_t(_frames) + 1 >= *_options._frames);
        _window->Present();
        // Without vsync (refused, or a hidden window) keep to the target frame rate rather
        // than spin the processor.
        const int target = _engine.GetTime().TargetFrameRate();
        if (!_fixedStep && target > 0) {
            const auto due = _last + std::chrono::duration<double>(1.0 / target);
            if (std::chrono::steady_clock::now() < due)
                std::this_thread::sleep_until(due);
        }
    }

    // Progress kept while another program held the store is saved once the lock is free; a
    // try costs nothing when nothing is kept, and a refused lock is not worth asking every frame.
    void SaveKeptProgress() {
        if (_engine.GetTime().RealTime() < _nextSave)
            return;
        if (ProgressStore* store = _engine.Server<ProgressStore>())
            store->SaveKept();
        _nextSave = _engine.GetTime().RealTime() + 1.0;
    }

    void PrintProgress() {
        if (_engine.GetTime().RealTime() < _nextProgress)
            return;
        std::printf("frame %llu, %.1f s, scene '%s'\n", (unsigned long long)_frames,
                    _engine.GetTime().GameTime(), _engine.ActiveSceneName().c_str());
        std::fflush(stdout);
        _nextProgress += 1.0;
    }

    static constexpr double kFrameSeconds = 1.0 / 60.0;
    Engine& _engine;
    Window* _window;
    const AppOptions& _options;
    AutoplayBot* _bot;
    GamesLog& _games;
    int _sceneLoads;
    bool _untilSceneReached = false;
    bool _untilSceneDone = false;
    const bool _fixedStep;
    uint64_t _frames = 0;
    double _nextProgress = 1.0;
    double _nextSave = 1.0;
    std::chrono::steady_clock::time_point _last;
};

// Writes what the run leaves behind; false when any of it could not be written whole.
bool FinishRun(Engine& engine, Window* window, InputSystem& input, const AppOptions& options,
               uint64_t frames) {
    std::printf("ran %llu frames (%.2f s of game time) in scene '%s', %zu errors\n",
                (unsigned long long)frames, engine.GetTime().GameTime(),
                engine.ActiveSceneName().c_str(), Log::Errors().size() + Log::DroppedErrorCount());
    bool whole = input.StopRecording();
    // What could not be saved is an error of the run, listed in its report.
    if (ProgressStore* store = engine.Server<ProgressStore>())
        store->FinishSaving();
    if (window && !options._screenshot.empty()) {
        std::string shotError;
        if (!window->SaveCapturedFrame(options._screenshot, shotError)) {
            std::fprintf(stderr, "error: screenshot: %s\n", shotError.c_str());
            whole = false;
        }
    }
    if (!options._report.empty() &&
        !WriteReport(options._report, engine, engine.ActiveSceneName(), frames))
        whole = false;
    return whole;
}

// Makes the servers, opens the first scene and plays it; returns the exit status.
int Play(const AppOptions& options, std::unique_ptr<Window> window) {
    const bool headless = !window;
    RegisterAllComponents();
    Engine engine;
    engine.GetRandom().Seed(options._seed);
    // Every server joins the engine as it is made; the engine runs them in its own order.
    // The store creates the data folder; one that cannot be written leaves progress in memory
    // (and says so).
    ProgressStore store(engine);
    store.Open(Paths::DataDir());
    ReportProgress(store);
    // Input scripts are read whole before the run, so a bad line stops it before frame 0.
    InputSystem input(engine, headless ? InputSystem::Mode::Headless : InputSystem::Mode::Window);
    std::string error;
    if (!options._replay.empty() && !input.LoadReplay(options._replay, error))
        return ArgumentError(error);
    if (!options._record.empty() && !input.StartRecording(options._record, error))
        return ArgumentError(error);
    // The window feeds input and gives it the screen size.
    if (window)
        input.SetSource(window.get());
    PhysicsWorld physics(engine);
    DecalPaintBridge stains(engine.GetWorld());
    physics.SetPaintListener(&stains);
    // Sound keeps its clock without a device, so "is playing" answers the same headless.
    AudioSystem audio(engine, headless ? AudioSystem::Mode::Headless : AudioSystem::Mode::Device);
    Renderer renderer(engine, window.get());
    renderer.AddReportSection("drawCalls", [&renderer] { return renderer.DrawCalls(); });
    renderer.SetQuality(ChooseGraphicsQuality(Paths::DataDir(), options._quality));
    renderer.AddReportSection("render", [&renderer] { return RenderReport(renderer); });
    // The canvas lays out, takes taps and feeds the on-screen sticks even without a renderer;
    // it draws after the world, over it.
    UiSystem ui(engine);
    ui.SetRenderer(&renderer);
    // Adverts answer from the frame loop after the canvas has taken this frame's taps.
    AdsService ads(engine, MakeAdProvider(options._ads));
    SceneLoader::Install(engine);
    // The scene goes before the systems its components talk to as they shut down.
    struct SceneTeardown {
        Engine& _engine;
        ~SceneTeardown() { _engine.GetWorld().Clear(false); }
    } teardown{engine};

    if (!engine.LoadSceneNow(options._scene)) {
        input.StopRecording();
        if (!options._report.empty())
            WriteReport(options._report, engine, options._scene, 0);
        return 2;
    }
    GamesLog games(engine);
    games.Observe();
    std::unique_ptr<AutoplayBot> bot;
    if (options._autoplay && options._replay.empty())
        bot = std::make_unique<AutoplayBot>(engine, input, ui, options._seed,
                                            options._autoplayRounds);
    const uint64_t frames = FrameLoop(engine, window.get(), options, bot.get(), games).Run();
    return FinishRun(engine, window.get(), input, options, frames) ? 0 : 2;
}

}  // namespace

int RunApp(int argc, const char* const* argv) {
    // The report lists this run's errors, not those of whatever ran before it in the process.
    Log::ClearErrors();
    AppOptions options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error))
        return ArgumentError(error + " (hordehunt --help lists the options)");
    if (options._help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    Log::SetVerbose(options._verbose);
    if (!SetUpFolders(options))
        return 2;
    std::unique_ptr<Window> window = OpenWindow(options);
    WarnAboutUnusedFlags(options, !window);
    return Play(options, std::move(window));
}

}  // namespace hh
