#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"

namespace hh {

static Engine* gCurrent = nullptr;

Engine::Engine() : _world(std::make_unique<World>(*this)) {
    _tweens.SetRandom(&_random);
    _previous = gCurrent;
    gCurrent = this;
}

Engine::~Engine() {
    _world->Clear(false);
    _tweens.KillAll();
    _routines.StopAll();
    _world.reset();
    // Systems that outlive the engine have nothing to leave.
    for (EngineSystem* s : _systems)
        s->_engine = nullptr;
    _systems.clear();
    if (gCurrent == this)
        gCurrent = _previous;
}

Engine& Engine::Current() {
    assert(gCurrent && "no engine is running");
    return *gCurrent;
}
bool Engine::HasCurrent() {
    return gCurrent != nullptr;
}

EngineSystem::~EngineSystem() {
    if (_engine)
        _engine->RemoveSystem(this);
}

void Engine::AddSystem(EngineSystem* system) {
    if (!system || system->_engine == this)
        return;
    if (system->_engine)
        system->_engine->RemoveSystem(system);
    system->_engine = this;
    _systems.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    if (!system || system->_engine != this)
        return;
    system->_engine = nullptr;
    _systems.erase(std::remove(_systems.begin(), _systems.end(), system), _systems.end());
}

template <class Fn>
void Engine::ForEachSystem(Fn&& fn) {
    // Indices: a system may leave the list while the loop runs.
    for (size_t i = 0; i < _systems.size(); ++i)
        fn(*_systems[i]);
}

void Engine::Frame(double realSeconds) {
    _time.BeginFrame(realSeconds);
    RunFrameHooks();
    if (_hasPendingScene) {
        _hasPendingScene = false;
        LoadSceneNow(_pendingScene);
    }
}

void Engine::RunFrameHooks() {
    // Every phase runs hooks (systems' trigger reports too): destroys wait for the frame's end.
    World::HookScope hooks(*_world);
    ForEachSystem([](EngineSystem& s) { s.PollInput(); });

    _world->RunStarts();
    while (_time.ConsumeFixedStep()) {
        _time.SetInFixedStep(true);
        _world->RunFixedUpdates();
        ForEachSystem([this](EngineSystem& s) { s.FixedStep(_time.FixedDeltaTime()); });
        _time.SetInFixedStep(false);
        _world->RunStarts();
    }

    _world->RunStarts();
    _world->RunUpdates();
    _routines.ResumeTimed();
    _tweens.Advance();
    _world->RunLateUpdates();
    ForEachSystem([](EngineSystem& s) { s.Render(); });
    _routines.ResumeEndOfFrame();
    _world->RunDestroys();
}

bool Engine::LoadSceneNow(const std::string& name) {
    _world->Clear(true);
    _tweens.KillOrphans();
    ForEachSystem([](EngineSystem& s) { s.OnSceneUnloaded(); });
    _activeScene = name;
    ++_sceneLoads;
    if (!_sceneLoader) {
        Log::Error("no scene loader: cannot load scene '" + name + "'");
        return false;
    }
    const bool ok = _sceneLoader(*this, name);
    if (ok)
        ForEachSystem([](EngineSystem& s) { s.OnSceneLoaded(); });
    return ok;
}

}  // namespace hh
