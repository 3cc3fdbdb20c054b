#pragma once

#include <chrono>
#include <cstdint>

namespace hh {

class AutoplayBot;
class Engine;
class GamesLog;
class Window;
struct AppOptions;

// The game loop, one frame per Step: the bot looks, the engine runs its frame, the window
// shows it. The desktop calls Step until it answers false; the browser calls it from its
// animation frame, which also sets the pace, so no step ever waits.
class FrameLoop {
public:
    FrameLoop(Engine& engine, Window* window, const AppOptions& options, AutoplayBot* bot,
              GamesLog& games);

    // Runs one frame unless the run is already over; false once it is (the counted frames or
    // seconds are done, the --until-scene frame has run, or the game quit), so a run of N
    // frames answers true N - 1 times.
    bool Step();
    bool Done() const { return _done; }
    uint64_t Frames() const { return _frames; }

    // Set where something outside paces the frames (the browser's animation frame): the loop
    // then never sleeps to keep to the target frame rate.
    void SetPacedOutside(bool paced) { _pacedOutside = paced; }

private:
    void WatchForUntilScene();
    bool ReachedTheEnd();
    double NextFrameSeconds();
    void Present();
    void SaveKeptProgress();
    void PrintProgress();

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
    bool _pacedOutside = false;
    bool _done = false;
    uint64_t _frames = 0;
    double _nextProgress = 1.0;
    double _nextSave = 1.0;
    std::chrono::steady_clock::time_point _last;
};

}  // namespace hh
