#pragma once

// A small map for the game's rounds and zombies: walkable ground, the player, the map HUD, the
// vehicle's origin and a game manager with a pool of the game's own pooled zombies. Built as
// scene text over the shipped assets, so tests run the real zombie and the real panels.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/RegisterComponents.h"
#include "enemies/ZombieControllerScript.h"
#include "game/GameManagerScript.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "player/PlayerControllerScript.h"

namespace hh::test {

// The defaults give a level where spawning finds ground everywhere: the plane reaches 30 from the
// origin, where the player starts, and the spawn radius is 12.
struct HordeSceneOptions {
    int _poolSize = 6;
    int _spawnRadius = 12;
    std::string _groundTag = "Spawnable";
    float _groundSize = 60;
    // A patch of "Spawnable" ground at this point (a level whose disc is mostly other ground).
    bool _spawnablePatch = false;
    // Only x and z are used; the height is fixed where the patch is built.
    Vec3 _patchCentre{8, 0, 0};
    // The drops: the shipped bonuses in the armoury's order, and the bounds of the wait.
    bool _bonuses = true;
    float _minBonusWait = 10, _maxBonusWait = 20;
    // Progress written before the map starts (the loadout it reads).
    std::vector<std::pair<std::string, int>> _store;
};

inline nlohmann::json HordeSceneText(const HordeSceneOptions& o) {
    using nlohmann::json;
    json ground = {{"name", "Ground"},
                   {"tag", o._groundTag},
                   {"components",
                    {{{"type", "MeshCollider"},
                      {"_primitive", "Plane"},
                      {"_size", {o._groundSize, 0, o._groundSize}},
                      {"_isWalkable", true}}}}};
    json pool = json::array();
    for (int i = 0; i < o._poolSize; ++i)
        pool.push_back({{"prefab", "PooledZombie"},
                        {"name", "Zombie " + std::to_string(i)},
                        {"position", {0, -20, 0}},
                        {"overrides",
                         {{{"path", "Zombie"},
                           {"type", "ZombieControllerScript"},
                           {"fields", {{"_animationZombieType", i % 2}}}}}}});
    json skins = {{{"color", "#8fa37a"}, {"palette", {"#5b6e8c", "#4a4038"}}},
                  {{"color", "#b9b59a"}, {"palette", {"#7a2f2a", "#3b3f52"}}}};
    json bonuses = json::array();
    if (o._bonuses)
        for (const char* b :
             {"BonusBat", "BonusPistol", "BonusMachete", "BonusRifle", "BonusShotgun", "BonusAxe",
              "BonusRocketLauncher", "BonusHealth", "BonusFuel"})
            bonuses.push_back({{"prefab", b}});
    json manager = {
        {"name", "Game Manager"},
        {"components",
         {{{"type", "SoundSource"}},
          {{"type", "GameManagerScript"},
           {"_zombieMaterials", skins},
           {"_zombieMeshes", {"ZombieWalker", "ZombieHulk"}},
           {"_spawnRadius", o._spawnRadius},
           {"_carsTemplates", {{{"prefab", "CarPickup"}}}},
           {"_clips", {"round_start", "tally_tick_gun", "tally_tick_car", "cash_out"}},
           {"_bonuses", bonuses},
           {"_minBonusWaitTime", o._minBonusWait},
           {"_maxBonusWaitTime", o._maxBonusWait}}}},
        {"children",
         {{{"name", "ZombiesPool"}, {"children", pool}},
          {{"name", "BG Music"},
           {"components", {{{"type", "SoundSource"}, {"_clip", "music_1"}, {"_loop", true}}}}}}}};
    json burst = {
        {"name", "BloodExplosion"},
        {"components",
         json::array(
             {{{"type", "ParticleEffect"}, {"_kind", "BloodBurst"}, {"_playOnEnable", false}},
              {{"type", "SoundSource"}, {"_clip", "blood_burst"}}})}};
    json carHit = {{"name", "CarHitSound"},
                   {"components", json::array({{{"type", "SoundSource"}, {"_clip", "car_hit"}}})}};
    json origin = {{"name", "Car Origin"},
                   {"position", {6, 0, -6}},
                   {"children", json::array({burst, carHit})}};
    json level = {{"name", "Level"}, {"children", json::array({origin})}};
    json objects = {ground,
                    {{"name", "Navigation"},
                     {"components", {{{"type", "NavMeshSurface"}, {"_agentRadius", 0.45}}}}},
                    {{"prefab", "PlayerRoot"}, {"name", "Player Root"}, {"position", {0, 0, 0}}},
                    level,
                    // Its buttons come bound to the game manager and the player.
                    {{"prefab", "MapHud"}, {"name", "Canvas"}},
                    manager};
    if (o._spawnablePatch)
        objects.push_back({{"name", "Patch"},
                           {"tag", "Spawnable"},
                           {"position", {o._patchCentre.x, -0.4, o._patchCentre.z}},
                           {"components", {{{"type", "BoxCollider"}, {"_size", {2, 1, 2}}}}}});
    return json{{"objects", objects}};
}

// The engine with every server a map runs, headless, on the shipped assets.
struct HordeTest : testing::Test {
    // Must stay the first member: the servers below are built on it, and members are destroyed in
    // reverse order, so it outlives them.
    Engine engine;
    ProgressStore store{engine};
    InputSystem input{engine, InputSystem::Mode::Headless};
    PhysicsWorld physics{engine};
    AudioSystem audio{engine, AudioSystem::Mode::Headless};
    UiSystem ui{engine};
    // Not owned. Both point into the loaded world and are of use only between Load and TearDown.
    GameManagerScript* manager = nullptr;
    PlayerControllerScript* player = nullptr;

    void Load(const HordeSceneOptions& options = {}) {
        RegisterAllComponents();
        Paths::SetAssetsDir(HH_TEST_ASSETS_DIR);
        store.OpenInMemory();
        for (const auto& [key, value] : options._store)
            store.Write(key, value);
        SceneLoader::Install(engine);
        ASSERT_TRUE(SceneLoader::LoadSceneText(engine, HordeSceneText(options).dump(), "horde"));
        manager = GameManagerScript::Instance(engine);
        ASSERT_NE(manager, nullptr);
        player =
            engine.GetWorld().Find("Player Root/Player")->GetComponent<PlayerControllerScript>();
    }
    void TearDown() override { engine.GetWorld().Clear(false); }

    void Frames(int n) {
        // A fixed step, so a given time in a test is the same number of frames on every machine.
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0 / 60);
    }
    // Rounds to the nearest frame, since a product that falls just short of a whole number would
    // otherwise lose one: 0.2 s is int(12.5) = 12 frames. The frames also pass while the game's
    // time scale is 0, unlike GameTime.
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    double GameTime() { return engine.GetTime().GameTime(); }

    ZombieControllerScript* ZombieAt(size_t index) {
        Object* z =
            engine.GetWorld().Find("Game Manager/ZombiesPool/Zombie " + std::to_string(index));
        return z ? z->Find("Zombie")->GetComponent<ZombieControllerScript>() : nullptr;
    }
    // A pooled zombie out of the ground at `at`, standing still, with `health`, out of the
    // round's count (the round's own zombies come only after 5 s).
    ZombieControllerScript* Stand(size_t index, Vec3 at, float health = 50) {
        Object* pooled = manager->Rounds()._zombies[index].Get();
        pooled->GetTransform().SetPosition(at);
        pooled->Find("Zombie")->GetTransform().SetPosition(at);
        ZombieControllerScript* zombie = ZombieAt(index);
        zombie->_speed = 0;
        pooled->SetActive(true);
        zombie->_health = health;
        return zombie;
    }
    int ActiveZombies() {
        return int(manager->Rounds()._zombies.size()) - manager->Rounds().DeactivatedZombiesCount();
    }
    // The first live zombie the manager has sent.
    ZombieControllerScript* SentZombie() {
        for (size_t i = 0; i < manager->Rounds()._zombies.size(); ++i)
            if (manager->Rounds()._zombies[i]->ActiveSelf())
                if (ZombieControllerScript* z = ZombieAt(i); z && z->IsAlive())
                    return z;
        return nullptr;
    }
};

}  // namespace hh::test
