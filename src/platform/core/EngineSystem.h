#pragma once

namespace hh {

class Engine;

// A server that the engine loop drives (physics, rendering, sound, input): the Godot-style
// split where these own their data and components are the scene's view of it.
class EngineSystem {
public:
    EngineSystem() = default;
    // A copy is a separate system: it is not part of the original's engine.
    EngineSystem(const EngineSystem&) {}
    EngineSystem& operator=(const EngineSystem&) { return *this; }
    // Leaves the engine it was added to, so the engine never reaches a destroyed system.
    virtual ~EngineSystem();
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
    Engine* _engine = nullptr;  // set while the system is in an engine's list
};

}  // namespace hh
