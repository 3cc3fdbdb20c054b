#pragma once

namespace hh {

// A server that the engine loop drives (physics, rendering, sound, input): the Godot-style
// split where these own their data and components are the scene's view of it.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PollInput() {}
    // One fixed step of `dt` game seconds, after the fixed-update hooks; trigger reports go here.
    virtual void FixedStep(float dt) {}
    // After the late-update hooks.
    virtual void Render() {}
    // After the old scene is discarded and before the new one is read.
    virtual void OnSceneUnloaded() {}
    // After a scene file has been read and its objects created.
    virtual void OnSceneLoaded() {}
};

}  // namespace hh
