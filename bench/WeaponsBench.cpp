// The first map while the player fires without pause: every weapon kind in turn, bullets,
// pellets and rockets from the pool, hit effects, camera shakes and shot sounds. A steady
// frame of firing allocates nothing.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "app/RegisterComponents.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"
#include "player/PlayerControllerScript.h"
#include "support/DataFolder.h"

using namespace hh;

static void BM_OldFarmFiring(benchmark::State& state) {
    const int weaponId = int(state.range(0));
    Paths::SetAssetsDir(HH_BENCH_ASSETS_DIR);
    RegisterAllComponents();
    const test::DataFolder data("hh-bench");
    Engine engine;
    InputSystem input(engine, InputSystem::Mode::Headless);
    PhysicsWorld physics(engine);
    AudioSystem audio(engine, AudioSystem::Mode::Headless);
    Renderer renderer(engine);
    UiSystem ui(engine);
    ui.SetRenderer(&renderer);
    SceneLoader::Install(engine);
    if (!engine.LoadSceneNow("Old Farm")) {
        state.SkipWithError("Old Farm did not load");
        return;
    }
    World& world = engine.GetWorld();
    auto* player = world.Find("Player Root/Player")->GetComponent<PlayerControllerScript>();
    const char* models[] = {"", "WeaponPistol",         "WeaponRifle",
                            "", "WeaponRocketLauncher", "WeaponShotgun"};
    Object* model = world.Instantiate(*SceneLoader::FindPrefab(world, models[weaponId]));
    const AudioClip* sound = AudioClip::Load("shot_rifle");
    player->ChangeWeapon({._weaponID = weaponId,
                          ._bulletsDamage = 20,
                          ._bulletsForce = 8,
                          ._shotGaps = 0.1f,
                          ._ammoCount = 1 << 30,
                          ._weaponSound = sound,
                          ._weapon = model});
    // The aim sweeps round the player through a script, as a replayed game holds the stick,
    // so shots fly every way: into the fence, the crates and the ground.
    std::string text;
    for (int f = 0; f < 200000; f += 10) {
        const float a = float(f) * 0.02f;
        text += std::to_string(f) + " axis Horizontal 2 " + std::to_string(std::cos(a)) + "\n" +
                std::to_string(f) + " axis Vertical 2 " + std::to_string(std::sin(a)) + "\n";
    }
    InputScript script;
    std::string error;
    if (!InputScript::Parse(text, "sweep", script, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    input.Replay(std::move(script));
    auto step = [&] { engine.Frame(1.0 / 60); };
    // Warm up until every pool slot and hit effect has been used a few times.
    for (int i = 0; i < 3600; ++i)
        step();
    const int shotsBefore = player->_shotsFired;
    const size_t before = bench::AllocationCount();
    size_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    state.counters["allocs/frame"] = double(bench::AllocationCount() - before) / double(frames);
    state.counters["shots/frame"] = double(player->_shotsFired - shotsBefore) / double(frames);
    world.Clear(false);
}
BENCHMARK(BM_OldFarmFiring)->Arg(1)->Arg(2)->Arg(4)->Arg(5);
