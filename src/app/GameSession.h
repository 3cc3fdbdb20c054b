#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/AppOptions.h"

namespace hh {

class Engine;
class Window;

// One run of the game: the engine with its servers, the first scene, the bot and the frame
// loop, alive from Start to destruction. The desktop steps it in a loop; the browser steps it
// from its animation frame and keeps it after the last frame, so its report stays readable.
class GameSession {
public:
    // Makes the servers (a window, when given, draws and feeds input) and opens the first
    // scene. Null with `status` set to 2 when an input script or the scene cannot be used;
    // the error line has been written.
    static std::unique_ptr<GameSession> Start(const AppOptions& options,
                                              std::unique_ptr<Window> window, int& status);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // One frame; false once the run is over (see FrameLoop::Step).
    bool Step();
    // Set where the browser paces the frames: the loop never sleeps.
    void SetPacedOutside(bool paced);
    // Ends the run: saves the progress and writes what the options ask for (a recording, a
    // screenshot, the report file). Returns the exit status, 0 when everything was written
    // whole. A second call answers the same; Step does nothing afterwards.
    int Finish();
    bool Finished() const { return _finished; }

    // The run report as --report writes it, read at this moment.
    nlohmann::json Report() const;
    uint64_t Frames() const;
    Engine& GetEngine();
    Window* GetWindow();

private:
    struct Parts;
    explicit GameSession(const AppOptions& options);
    AppOptions _options;
    std::unique_ptr<Parts> _parts;
    bool _finished = false;
    int _status = 0;
};

// The run report of `engine` as --report writes it: scene, frames, time, every section, the
// errors logged.
nlohmann::json BuildRunReport(const Engine& engine, const std::string& scene, uint64_t frames);

}  // namespace hh
