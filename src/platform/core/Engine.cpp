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
    if (gCurrent == this) gCurrent = _previous;
}

Engine& Engine::Current() {
    assert(gCurrent && "no engine is running");
    return *gCurrent;
}
bool Engine::HasCurrent() { return gCurrent != nullptr; }

void Engine::AddSystem(EngineSystem* system) {
    if (std::find(_systems.begin(), _systems.end(), system) == _systems.end())
        _systems.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    _systems.erase(std::remove(_systems.begin(), _systems.end(), system), _systems.end());
}

void Engine::Frame(double realSeconds) {
    _time.BeginFrame(realSeconds);
    for (EngineSystem* s : _systems) s->PollInput();

    _world->RunStarts();
    while (_time.ConsumeFixedStep()) {
        _time.SetInFixedStep(true);
        _world->RunFixedUpdates();
        for (EngineSystem* s : _systems) s->FixedStep(_time.FixedDeltaTime());
        _time.SetInFixedStep(false);
        _world->RunStarts();
    }

    _world->RunStarts();
    _world->RunUpdates();
    _routines.ResumeTimed();
    _tweens.Advance();
    _world->RunLateUpdates();
    for (EngineSystem* s : _systems) s->Render();
    _routines.ResumeEndOfFrame();
    _world->RunDestroys();

    if (_hasPendingScene) {
        _hasPendingScene = false;
        LoadSceneNow(_pendingScene);
    }
}

bool Engine::LoadSceneNow(const std::string& name) {
    _world->Clear(true);
    _tweens.KillOrphans();
    for (EngineSystem* s : _systems) s->OnSceneUnloaded();
    _activeScene = name;
    ++_sceneLoads;
    if (!_sceneLoader) {
        Log::Error("no scene loader: cannot load scene '" + name + "'");
        return false;
    }
    const bool ok = _sceneLoader(*this, name);
    if (ok)
        for (EngineSystem* s : _systems) s->OnSceneLoaded();
    return ok;
}

}  // namespace hh
