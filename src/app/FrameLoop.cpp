#include "app/FrameLoop.h"

#include <cstdio>
#include <string>
#include <thread>

#include "app/AppOptions.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/GamesLog.h"
#include "platform/core/Core.h"
#include "platform/render/Window.h"
#include "platform/store/Store.h"

namespace hh {

FrameLoop::FrameLoop(Engine& engine, Window* window, const AppOptions& options, AutoplayBot* bot,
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

bool FrameLoop::Step() {
    if (_frames == 0 && !_done)
        _done = ReachedTheEnd();
    if (_done)
        return false;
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
    _done = ReachedTheEnd();
    return !_done;
}

// --until-scene: the frame after the scene's load is its first; the run ends after it.
void FrameLoop::WatchForUntilScene() {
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

bool FrameLoop::ReachedTheEnd() {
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

double FrameLoop::NextFrameSeconds() {
    if (_fixedStep)
        return kFrameSeconds;
    const auto now = std::chrono::steady_clock::now();
    const double dt = _frames ? std::chrono::duration<double>(now - _last).count() : kFrameSeconds;
    _last = now;
    return dt;
}

void FrameLoop::Present() {
    // Reading the frame back stalls the GPU, so a counted run keeps only its last one.
    if (!_options._screenshot.empty())
        _window->SetCapture(!_options._frames || int64_t(_frames) + 1 >= *_options._frames);
    _window->Present();
    // Without vsync (refused, or a hidden window) keep to the target frame rate rather
    // than spin the processor.
    const int target = _engine.GetTime().TargetFrameRate();
    if (!_fixedStep && !_pacedOutside && target > 0) {
        const auto due = _last + std::chrono::duration<double>(1.0 / target);
        if (std::chrono::steady_clock::now() < due)
            std::this_thread::sleep_until(due);
    }
}

// Progress kept while another program held the store is saved once the lock is free; a
// try costs nothing when nothing is kept, and a refused lock is not worth asking every frame.
void FrameLoop::SaveKeptProgress() {
    if (_engine.GetTime().RealTime() < _nextSave)
        return;
    if (ProgressStore* store = _engine.Server<ProgressStore>())
        store->SaveKept();
    _nextSave = _engine.GetTime().RealTime() + 1.0;
}

void FrameLoop::PrintProgress() {
    if (_engine.GetTime().RealTime() < _nextProgress)
        return;
    // With the report on standard output, the progress goes to standard error.
    std::FILE* out = _options.ReportToStandardOutput() ? stderr : stdout;
    std::fprintf(out, "frame %llu, %.1f s, scene '%s'\n", (unsigned long long)_frames,
                 _engine.GetTime().GameTime(), _engine.ActiveSceneName().c_str());
    std::fflush(out);
    _nextProgress += 1.0;
}

}  // namespace hh
