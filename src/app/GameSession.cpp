#include "app/GameSession.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/DecalPaintBridge.h"
#include "app/FrameLoop.h"
#include "app/GraphicsSetup.h"
#include "app/RegisterComponents.h"
#include "app/Version.h"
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
#include "platform/settings/Settings.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

namespace hh {

namespace {

bool WriteReport(const std::string& path, const Engine& engine, const std::string& scene,
                 uint64_t frames) {
    // An error line may quote a path or a file's bytes that are not UTF-8; they must not stop
    // the report from being written.
    const std::string text = BuildRunReport(engine, scene, frames)
                                 .dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
                             "\n";
    if (path == "-") {
        // Standard output carries the report alone, so it can be piped straight into a reader.
        const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                             std::fflush(stdout) == 0;
        if (!written)
            std::fprintf(stderr, "error: report: cannot write to standard output\n");
        return written;
    }
    std::string error;
    if (!OutputFile::WriteWhole(path, text, error)) {
        std::fprintf(stderr, "error: report: %s\n", error.c_str());
        return false;
    }
    return true;
}

// The scene goes before the systems its components talk to as they shut down.
struct SceneTeardown {
    Engine& _engine;
    ~SceneTeardown() { _engine.GetWorld().Clear(false); }
};

}  // namespace

nlohmann::json BuildRunReport(const Engine& engine, const std::string& scene, uint64_t frames) {
    nlohmann::json report;
    report["version"] = GameVersion();
    report["reportVersion"] = kReportVersion;
    report["scene"] = scene;
    report["frames"] = frames;
    report["time"] = const_cast<Engine&>(engine).GetTime().GameTime();
    engine.Report().Fill(report);
    report["errors"] = Log::Errors();
    report["droppedErrors"] = Log::DroppedErrorCount();
    return report;
}

// Every server joins the engine as it is made, in this order; the engine runs them in its own.
// They leave in the reverse order, the scene first.
struct GameSession::Parts {
    Parts(const AppOptions& options, std::unique_ptr<Window> window)
        : _window(std::move(window)),
          _store(_engine),
          _input(_engine, _window ? InputSystem::Mode::Window : InputSystem::Mode::Headless),
          _physics(_engine),
          _stains(_engine.GetWorld()),
          // Sound keeps its clock without a device, so "is playing" answers the same headless.
          _audio(_engine, _window ? AudioSystem::Mode::Device : AudioSystem::Mode::Headless),
          _renderer(_engine, _window.get()),
          // The player's settings reach the sound and the renderer as soon as they are read.
          _settings(_engine),
          // The canvas lays out, takes taps and feeds the on-screen sticks even without a
          // renderer; it draws after the world, over it.
          _ui(_engine),
          // Adverts answer from the frame loop after the canvas has taken this frame's taps.
          _ads(_engine, MakeAdProvider(options._ads)) {}

    std::unique_ptr<Window> _window;
    Engine _engine;
    ProgressStore _store;
    InputSystem _input;
    PhysicsWorld _physics;
    DecalPaintBridge _stains;
    AudioSystem _audio;
    Renderer _renderer;
    PlayerSettings _settings;
    UiSystem _ui;
    AdsService _ads;
    SceneTeardown _teardown{_engine};
    std::unique_ptr<GamesLog> _games;
    std::unique_ptr<AutoplayBot> _bot;
    std::unique_ptr<FrameLoop> _loop;
};

GameSession::GameSession(const AppOptions& options) : _options(options) {}

GameSession::~GameSession() = default;

std::unique_ptr<GameSession> GameSession::Start(const AppOptions& options,
                                                std::unique_ptr<Window> window, int& status) {
    RegisterAllComponents();
    std::unique_ptr<GameSession> session(new GameSession(options));
    const AppOptions& o = session->_options;
    session->_parts = std::make_unique<Parts>(o, std::move(window));
    Parts& p = *session->_parts;
    p._engine.GetRandom().Seed(o._seed);
    // The store creates the data folder; one that cannot be written leaves progress in memory
    // (and says so).
    p._store.Open(Paths::DataDir());
    ReportProgress(p._store);
    // Input scripts are read whole before the run, so a bad line stops it before frame 0.
    std::string error;
    if ((!o._replay.empty() && !p._input.LoadReplay(o._replay, error)) ||
        (!o._record.empty() && !p._input.StartRecording(o._record, error))) {
        status = ArgumentError(error);
        return nullptr;
    }
    // The window feeds input and gives it the screen size.
    if (p._window)
        p._input.SetSource(p._window.get());
    p._physics.SetPaintListener(&p._stains);
    Renderer& renderer = p._renderer;
    renderer.AddReportSection("drawCalls", [&renderer] { return renderer.DrawCalls(); });
    // The settings file lives in the player's config folder. A --quality asked for is kept for
    // later runs like a choice made in the settings panel.
    p._settings.Open(SettingsFile::PathFor(Paths::ConfigDir()));
    if (o._quality && *o._quality != p._settings.Values()._quality)
        p._settings.SetQuality(*o._quality);
    renderer.AddReportSection("render", [&renderer] { return RenderReport(renderer); });
    p._ui.SetRenderer(&renderer);
    SceneLoader::Install(p._engine);

    if (!p._engine.LoadSceneNow(o._scene)) {
        p._input.StopRecording();
        if (!o._report.empty())
            WriteReport(o._report, p._engine, o._scene, 0);
        status = 2;
        return nullptr;
    }
    p._games = std::make_unique<GamesLog>(p._engine);
    p._games->Observe();
    if (o._autoplay && o._replay.empty())
        p._bot =
            std::make_unique<AutoplayBot>(p._engine, p._input, p._ui, o._seed, o._autoplayRounds);
    p._loop = std::make_unique<FrameLoop>(p._engine, p._window.get(), o, p._bot.get(), *p._games);
    status = 0;
    return session;
}

bool GameSession::Step() {
    return !_finished && _parts->_loop->Step();
}

void GameSession::SetPacedOutside(bool paced) {
    _parts->_loop->SetPacedOutside(paced);
}

int GameSession::Finish() {
    if (_finished)
        return _status;
    _finished = true;
    Parts& p = *_parts;
    Engine& engine = p._engine;
    const uint64_t frames = Frames();
    std::FILE* out = _options.ReportToStandardOutput() ? stderr : stdout;
    std::fprintf(out, "ran %llu frames (%.2f s of game time) in scene '%s', %zu errors\n",
                 (unsigned long long)frames, engine.GetTime().GameTime(),
                 engine.ActiveSceneName().c_str(), Log::Errors().size() + Log::DroppedErrorCount());
    std::fflush(out);
    bool whole = p._input.StopRecording();
    // What could not be saved is an error of the run, listed in its report.
    p._store.FinishSaving();
    if (p._window && !_options._screenshot.empty()) {
        std::string shotError;
        if (!p._window->SaveCapturedFrame(_options._screenshot, shotError)) {
            std::fprintf(stderr, "error: screenshot: %s\n", shotError.c_str());
            whole = false;
        }
    }
    if (!_options._report.empty() &&
        !WriteReport(_options._report, engine, engine.ActiveSceneName(), frames))
        whole = false;
    _status = whole ? 0 : 2;
    return _status;
}

nlohmann::json GameSession::Report() const {
    const Engine& engine = _parts->_engine;
    return BuildRunReport(engine, engine.ActiveSceneName(), Frames());
}

uint64_t GameSession::Frames() const {
    return _parts->_loop->Frames();
}

Engine& GameSession::GetEngine() {
    return _parts->_engine;
}

Window* GameSession::GetWindow() {
    return _parts->_window.get();
}

}  // namespace hh
