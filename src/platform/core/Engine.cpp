/*
 * Runs the frame loop and owns the lifetimes around it: the world, the table of joined servers,
 * the engine-local values and scene changes. A server enters the table from its constructor and
 * leaves it from its destructor, and either side may go first because each clears the other's
 * pointer. Frame advances the clock, runs the hooks of the phases in a fixed order, then carries
 * out a pending scene load once no hook is running.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"

namespace hh {

Engine::Engine() : _world(std::make_unique<World>(*this)) {
    _tweens.SetRandom(&_random);
}

Engine::~Engine() {
    _world->Clear(false);
    _tweens.KillAll();
    _routines.StopAll();
    // Reset by hand: _servers is declared after _world, so default member destruction would end
    // the table before the world.
    _world.reset();
    // Systems that outlive the engine have nothing to leave.
    for (EngineSystem*& s : _servers)
        if (s) {
            s->_engine = nullptr;
            s = nullptr;
        }
    _locals.clear();
}

EngineSystem::EngineSystem(Engine& engine, ServerKind kind) : _kind(kind) {
    engine.Join(*this);
}

EngineSystem::~EngineSystem() {
    if (_engine)
        _engine->Leave(*this);
}

void EngineSystem::AddReportSection(std::string key, std::function<nlohmann::json()> provider) {
    if (_engine)
        _engine->_report.AddProvider(this, std::move(key), std::move(provider));
}

void Engine::Join(EngineSystem& system) {
    // The kind is the index, so it must be below ServerKind::Count.
    EngineSystem*& slot = _servers[size_t(system._kind)];
    // A second server of a kind takes over from the first, which then serves no engine.
    if (slot) {
        Log::Warning("a second server of one kind joined the engine; it replaces the first");
        _report.RemoveProviders(slot);
        slot->_engine = nullptr;
    }
    slot = &system;
    system._engine = this;
}

void Engine::Leave(EngineSystem& system) {
    EngineSystem*& slot = _servers[size_t(system._kind)];
    if (slot == &system)
        slot = nullptr;
    _report.RemoveProviders(&system);
    system._engine = nullptr;
}

template <class Fn>
void Engine::ForEachSystem(Fn&& fn) {
    // A slot may empty while the loop runs: a server may be destroyed by a hook.
    for (EngineSystem* s : _servers)
        if (s)
            fn(*s);
}

namespace detail {
// Grows the table on demand: asking for slot 2 of an empty table makes three null entries. The
// returned reference holds only until a later call grows the table again.
std::unique_ptr<EngineLocalBase>& EngineLocalSlot(Engine& engine, size_t slot) {
    auto& locals = engine._locals;
    if (slot >= locals.size())
        locals.resize(slot + 1);
    return locals[slot];
}
size_t NextEngineLocalSlot() {
    static size_t next = 0;
    return next++;
}
}  // namespace detail

void Engine::Frame(double realSeconds) {
    _time.BeginFrame(realSeconds);
    RunFrameHooks();
    if (_hasPendingScene) {
        // Cleared before the load, so a LoadScene call made during it stays pending for the next
        // frame.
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
        // Objects made during this step get their start hooks before the next step's fixed
        // updates.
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
    // Name and count change before the loader runs, so a failed load changes them too.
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
