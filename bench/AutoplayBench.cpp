// A frame of the first map with the autoplay bot at the sticks in round 5, about twenty
// zombies about: what the bot's looking and deciding costs on top of the game's own frame, and
// that neither allocates once play is steady: bonuses drop and are taken as in any game, their
// copies made again from those the world kept of the drops before.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "app/RegisterComponents.h"
#include "app/autoplay/AutoplayBot.h"
#include "game/GameManagerScript.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "player/PlayerControllerScript.h"
#include "support/DataFolder.h"

using namespace hh;

namespace {

struct BotFarm {
    test::DataFolder data{"hh-bench"};  // before the engine, so it outlasts it
    Engine engine;
    ProgressStore store{engine};
    InputSystem input{engine, InputSystem::Mode::Headless};
    PhysicsWorld physics{engine};
    AudioSystem audio{engine, AudioSystem::Mode::Headless};
    Renderer renderer{engine};
    UiSystem ui{engine};
    std::unique_ptr<AutoplayBot> bot;

    bool Load() {
        Paths::SetAssetsDir(HH_BENCH_ASSETS_DIR);
        RegisterAllComponents();
        ui.SetRenderer(&renderer);
        SceneLoader::Install(engine);
        if (!engine.LoadSceneNow("Old Farm"))
            return false;
        World& world = engine.GetWorld();
        manager = world.FindComponent<GameManagerScript>();
        Object* player = world.Find("Player Root/Player");
        if (!manager || !player)
            return false;
        // Round 1 has opened with the scene: made round 5, with a player the horde cannot
        // finish and a quota the bot does not reach while it is measured, so the measured
        // frames are all of one steady round (the tally between two rounds is an event of
        // its own, not a frame of play).
        manager->Rounds()._currentRound = 5;
        manager->Rounds()._zombieToKillCount = kSteadyQuota;
        player->GetComponent<PlayerControllerScript>()->_isImmortal = true;
        bot = std::make_unique<AutoplayBot>(engine, input, ui, 5, 0);
        for (int i = 0; i < 60 * 25; ++i)
            Frame();
        // A long game has dropped and removed each kind of bonus before, as many at once as
        // may lie about: the world keeps those copies for the drops to come.
        for (const Handle<Object>& kind : manager->Bonuses()._activeBonusesTemplates) {
            const Object* source = kind.Get();
            if (!source)
                continue;
            Object* copies[kBonusesAtOnce];
            for (Object*& copy : copies)
                copy = world.Instantiate(*source, Vec3(0, -50, 0), Quat(1, 0, 0, 0));
            for (Object* copy : copies)
                world.Destroy(copy);
        }
        Frame();  // the copies go at the end of a frame
        return manager->Rounds()._currentRound == 5;
    }
    static constexpr int kSteadyQuota = 100000;
    // The counted drops that may lie about, one more drop, and the starting weapon.
    static constexpr int kBonusesAtOnce = 7;
    void Frame() {
        bot->Think();
        engine.Frame(1.0 / 60);
    }
    GameManagerScript* manager = nullptr;
    int LiveZombies() const { return manager ? manager->Rounds()._currentLiveZombies : 0; }
    ~BotFarm() {
        bot.reset();
        engine.GetWorld().Clear(false);
    }
};

void BM_AutoplayFrame(benchmark::State& state) {
    BotFarm farm;
    if (!farm.Load()) {
        state.SkipWithError("Old Farm did not reach round 5 with the bot");
        return;
    }
    World& world = farm.engine.GetWorld();
    const size_t copies = world.CopyCount();
    const size_t reused = world.ReusedCount();
    const size_t before = bench::AllocationCount();
    size_t frames = 0;
    double live = 0;
    for (auto _ : state) {
        farm.Frame();
        ++frames;
        live += farm.LiveZombies();
    }
    state.counters["allocs/frame"] = double(bench::AllocationCount() - before) / double(frames);
    // The copies made while measured (the bonuses dropped), and those made again from kept ones.
    state.counters["copies"] = double(world.CopyCount() - copies);
    state.counters["reusedCopies"] = double(world.ReusedCount() - reused);
    state.counters["liveZombies"] = live / double(frames);
    state.counters["taps"] = double(farm.bot->Taps());
}
BENCHMARK(BM_AutoplayFrame)->Unit(benchmark::kMicrosecond);

// The bot alone: looking at the scene and the canvas and answering with touches.
void BM_AutoplayThink(benchmark::State& state) {
    BotFarm farm;
    if (!farm.Load()) {
        state.SkipWithError("Old Farm did not reach round 5 with the bot");
        return;
    }
    size_t allocations = 0;
    size_t thoughts = 0;
    for (auto _ : state) {
        const size_t before = bench::AllocationCount();
        farm.bot->Think();
        allocations += bench::AllocationCount() - before;
        ++thoughts;
        // The touches it pushed are taken by a frame now and then, so the queue stays short.
        if (thoughts % 8 == 0) {
            state.PauseTiming();
            farm.engine.Frame(1.0 / 60);
            state.ResumeTiming();
        }
    }
    state.counters["allocs/think"] = double(allocations) / double(thoughts);
    state.counters["liveZombies"] = farm.LiveZombies();
}
BENCHMARK(BM_AutoplayThink)->Unit(benchmark::kMicrosecond);

}  // namespace
