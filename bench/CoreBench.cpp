// Cost of the engine core's per-frame work at the scale a busy round reaches, and proof that a
// steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/core/Core.h"

using namespace hh;

namespace {
struct Spinner : Component {
    float _angle = 0;
    void Update() override { _angle += GetEngine().GetTime().DeltaTime(); }
    void FixedUpdate() override { _angle -= 0.001f; }
};

struct Ticker : Component {
    int _ticks = 0;
    Routine Loop() {
        for (;;) {
            co_await WaitForNextFrame{};
            ++_ticks;
            co_await WaitForSeconds{0.05f};
        }
    }
};

// Runs warm-up frames, then counts allocations over the measured ones.
template <class Setup>
void RunFrames(benchmark::State& state, Setup setup) {
    Engine engine;
    setup(engine);
    for (int i = 0; i < 120; ++i)
        engine.Frame(1.0 / 60);
    const size_t before = bench::AllocationCount();
    size_t frames = 0;
    for (auto _ : state) {
        engine.Frame(1.0 / 60);
        ++frames;
    }
    state.counters["allocs/frame"] = double(bench::AllocationCount() - before) / double(frames);
    state.SetItemsProcessed(int64_t(frames) * state.range(0));
}
}  // namespace

// 10,000 components with update and fixed-update hooks on 1,000 objects.
static void BM_ComponentDispatch(benchmark::State& state) {
    RunFrames(state, [&](Engine& engine) {
        const int count = int(state.range(0));
        for (int i = 0; i < count / 10; ++i) {
            Object* o = engine.GetWorld().CreateObject("O");
            for (int k = 0; k < 10; ++k)
                o->AddComponent<Spinner>();
        }
    });
}
BENCHMARK(BM_ComponentDispatch)->Arg(10000);

// 10,000 timed routines waiting on frames and game seconds.
static void BM_Routines(benchmark::State& state) {
    RunFrames(state, [&](Engine& engine) {
        for (int i = 0; i < state.range(0); ++i) {
            auto* t = engine.GetWorld().CreateObject("T")->AddComponent<Ticker>();
            t->StartRoutine(t->Loop());
        }
    });
}
BENCHMARK(BM_Routines)->Arg(10000);

// 10,000 endless position animations.
static void BM_Tweens(benchmark::State& state) {
    RunFrames(state, [&](Engine& engine) {
        for (int i = 0; i < state.range(0); ++i) {
            Object* o = engine.GetWorld().CreateObject("T");
            engine.Tweens().Move(*o, {float(i % 100), 1, 0}, 1).SetLoops(-1, LoopType::Yoyo);
        }
    });
}
BENCHMARK(BM_Tweens)->Arg(10000);

// Restarting a short routine every frame reuses pooled coroutine frames.
static void BM_RoutineRestart(benchmark::State& state) {
    Engine engine;
    auto* t = engine.GetWorld().CreateObject("T")->AddComponent<Ticker>();
    RoutineHandle h;
    for (int i = 0; i < 10; ++i) {
        t->StopRoutine(h);
        h = t->StartRoutine(t->Loop());
    }
    const size_t before = bench::AllocationCount();
    size_t n = 0;
    for (auto _ : state) {
        t->StopRoutine(h);
        h = t->StartRoutine(t->Loop());
        ++n;
    }
    state.counters["allocs/restart"] = double(bench::AllocationCount() - before) / double(n);
}
BENCHMARK(BM_RoutineRestart);

// A steady frame of a busy round: 1,000 animations and 1,000 routines at once.
static void BM_SteadyFrame(benchmark::State& state) {
    RunFrames(state, [&](Engine& engine) {
        for (int i = 0; i < state.range(0); ++i) {
            Object* o = engine.GetWorld().CreateObject("T");
            auto* t = o->AddComponent<Ticker>();
            t->StartRoutine(t->Loop());
            engine.Tweens().Move(*o, {float(i % 50), 0, 1}, 0.7f).SetLoops(-1, LoopType::Restart);
        }
    });
}
BENCHMARK(BM_SteadyFrame)->Arg(1000);

// Switching a 30-part character off and on again while 10,000 routines run elsewhere: the cost
// does not grow with the routines or the scene.
static void BM_CharacterOffAndOn(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        auto* t = engine.GetWorld().CreateObject("T")->AddComponent<Ticker>();
        t->StartRoutine(t->Loop());
    }
    Object* character = engine.GetWorld().CreateObject("Zombie");
    for (int i = 0; i < 30; ++i)
        engine.GetWorld().CreateObject("Part", character)->AddComponent<Spinner>();
    engine.Frame(1.0 / 60);
    for (auto _ : state) {
        character->SetActive(false);
        character->SetActive(true);
    }
}
BENCHMARK(BM_CharacterOffAndOn)->Arg(0)->Arg(10000);
