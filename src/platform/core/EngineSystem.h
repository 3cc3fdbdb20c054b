#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace hh {

class Engine;

// The servers an engine runs, at most one of each, in the order they run within every phase
// of the frame: input is read before the canvas routes pointers; physics steps before sound
// follows its sources; the renderer gathers the world before the canvas draws over it;
// adverts answer after the canvas has taken this frame's taps. This is the only place that
// order is written: how the servers were made does not change it.
enum class ServerKind : uint8_t {
    Input,
    Physics,
    Audio,
    Renderer,
    Ui,
    Ads,
    Store,
    Settings,
    Count
};

// A server that the engine loop drives (physics, rendering, sound, input): the Godot-style
// split where these own their data and components are the scene's view of it.
//
// A server joins the engine it is given when it is made and leaves it when it is destroyed;
// components reach it with `GetEngine().Server<T>()`, where T names its kind as `kKind`.
// Make it after its engine and destroy it before; one that outlives its engine simply has
// nothing to leave.
class EngineSystem {
public:
    EngineSystem(Engine& engine, ServerKind kind);
    // A server that serves no engine (a store a tool opens on its own).
    EngineSystem() = default;
    virtual ~EngineSystem();
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;

    // The engine it serves; null once that engine is gone.
    Engine* JoinedEngine() const { return _engine; }
    ServerKind Kind() const { return _kind; }
    // A section of its engine's run report under `key`, kept while it serves that engine and
    // gone with it; a server that serves no engine reports nothing.
    void AddReportSection(std::string key, std::function<nlohmann::json()> provider);

    virtual void PollInput() {}
    // One fixed step of `dt` game seconds, after the fixed-update hooks; trigger reports go here.
    virtual void FixedStep(float dt) {}
    // After the late-update hooks.
    virtual void Render() {}
    // After the old scene is discarded and before the new one is read.
    virtual void OnSceneUnloaded() {}
    // After a scene file has been read and its objects created.
    virtual void OnSceneLoaded() {}

private:
    friend class Engine;
    Engine* _engine = nullptr;  // set while the system is in its engine's table
    ServerKind _kind = ServerKind::Count;
};

}  // namespace hh
