#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EnabledList.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/RunReport.h"
#include "platform/core/Time.h"
#include "platform/core/TweenService.h"
#include "platform/core/World.h"

namespace hh {

// The frame loop and the services the game reaches through it. Every frame: input is polled;
// zero or more fixed steps (fixed-update hooks, then each system's step and trigger reports);
// start hooks; update hooks; timed routines; value animations; late-update hooks; render;
// end-of-frame routines; deferred destroys; a pending scene load. Within each phase the
// servers run in the order of ServerKind.
//
// Everything a scene registers lives in its engine: servers, the enabled lists, the handle
// table of its world, the run report's sections and every folder's engine-local state (the
// active navigation surface, say). Tools and tests may keep several engines alive at once,
// and none sees another's.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& GetTime() { return _time; }
    World& GetWorld() { return *_world; }
    RoutineScheduler& Routines() { return _routines; }
    TweenService& Tweens() { return _tweens; }
    Random& GetRandom() { return _random; }
    // The sections of this engine's run report.
    RunReport& Report() { return _report; }
    const RunReport& Report() const { return _report; }

    // The server of type T this engine runs, or null: the one way to reach a server.
    template <class T>
    T* Server() const {
        return static_cast<T*>(_servers[size_t(T::kKind)]);
    }
    // The enabled components of type T in this engine.
    template <class T>
    const std::vector<T*>& Enabled() {
        return EnabledList<T>::Of(*this)->Items();
    }

    // One frame of the loop, `realSeconds` after the previous one.
    void Frame(double realSeconds);

    // Scene loading by name, carried out at the end of the frame. The loader is the assets
    // layer's; it returns false when the scene could not be read (the old one is gone then).
    using SceneLoader = std::function<bool(Engine&, const std::string& name)>;
    void SetSceneLoader(SceneLoader loader) { _sceneLoader = std::move(loader); }
    void LoadScene(const std::string& name) {
        _pendingScene = name;
        _hasPendingScene = true;
    }
    // Loads at once (start-up and tests); false when the scene could not be read.
    bool LoadSceneNow(const std::string& name);
    const std::string& ActiveSceneName() const { return _activeScene; }
    int SceneLoadCount() const { return _sceneLoads; }

    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

private:
    friend class EngineSystem;
    friend std::unique_ptr<detail::EngineLocalBase>& detail::EngineLocalSlot(Engine&, size_t);
    void Join(EngineSystem& system);
    void Leave(EngineSystem& system);
    void RunFrameHooks();
    template <class Fn>
    void ForEachSystem(Fn&& fn);

    Time _time;
    RoutineScheduler _routines{_time};
    TweenService _tweens{_time};
    Random _random;
    // Before the world, so components leaving it as it is torn down still find them.
    RunReport _report;
    std::vector<std::unique_ptr<detail::EngineLocalBase>> _locals;
    std::unique_ptr<World> _world;
    std::array<EngineSystem*, size_t(ServerKind::Count)> _servers{};
    SceneLoader _sceneLoader;
    std::string _pendingScene;
    std::string _activeScene;
    bool _hasPendingScene = false;
    bool _quitRequested = false;
    int _sceneLoads = 0;
};

}  // namespace hh
