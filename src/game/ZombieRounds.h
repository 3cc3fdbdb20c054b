#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace hh {

class GameManagerScript;
class ZombieControllerScript;

// The rounds of a map game and the pool of zombies they send, a part of GameManagerScript. Each
// round asks for more kills than the last; zombies climb out of "Spawnable" ground within the
// spawn radius in random batches. The pool is an object pool: its zombies are activated and
// deactivated in play, never made or destroyed.
class ZombieRounds {
public:
    explicit ZombieRounds(GameManagerScript& game) : _game(game) {}
    ZombieRounds(const ZombieRounds&) = delete;
    ZombieRounds& operator=(const ZombieRounds&) = delete;

    std::vector<Handle<Object>> _zombies;
    int _zombieToKillMultiplier = 2;
    int _zombieToKillCount = 2;
    int _currentRound = 0;
    int _currentRoundZombiesKilled = 0;
    int _currentLiveZombies = 0;
    int _currentZombiesSpawned = 0;

    // Takes the pool's zombies in, once the scene has settled, and samples the spawn ground.
    Routine WaitForClassesInitialization();
    // The next round's counts and quota; WaitForNextRound then announces it and sends zombies.
    void OpenNextRound();
    Routine WaitForNextRound();
    void SpawnZombies();
    // A kill of this round; true when it met the round's quota.
    bool AddKill();
    void OnZombieReturned();

    int DeactivatedZombiesCount() const;
    // The controller of the pooled zombie `_zombies[index]` (its child "Zombie"), found once when
    // the pool fills; null before then.
    ZombieControllerScript* PooledZombie(size_t index) const;
    // The tag of the first collider straight below `spawnPos`; empty when the ray hits nothing.
    const std::string& GetRaycastTag(const Vec3& spawnPos) const;
    // A point on "Spawnable" ground within the spawn radius; false when the map has none.
    bool FindSpawnPoint(Vec3& point);

    // Whole-run zombie counts, for the run report.
    struct ZombieCounts {
        int _spawns = 0;
        int _deaths = 0;
        int _returned = 0;
        int _peakActive = 0;
    };
    const ZombieCounts& Counts() const { return _counts; }
    int RoundsEnded() const { return _roundsEnded; }
    // Ground sampled when the pool fills, where a spawn goes when random draws keep missing.
    const std::vector<Vec3>& FallbackSpawnPoints() const { return _fallbackSpawnPoints; }
    // The run report's "zombies" section.
    nlohmann::json Report() const;

    // Spawn point draws before the sampled ground is used instead.
    static constexpr int kMaxSpawnDraws = 32;

private:
    friend class GameManagerScript;  // declares the references below in its field table
    void SampleSpawnableGround();
    int BatchSize(int freePool);
    ZombieControllerScript* FreeZombie(Object*& pooled);
    void SendZombie(const Vec3& point);

    GameManagerScript& _game;
    SceneRef<> _pool{"ZombiesPool", RefRoot::Self};
    SceneRef<Text> _roundText{"Canvas/Round Text"};
    // Parallel to _zombies.
    std::vector<Handle<ZombieControllerScript>> _pooledZombies;
    std::vector<Vec3> _fallbackSpawnPoints;
    ZombieCounts _counts;
    int _roundsEnded = 0;
    bool _spawnGroundMissing = false;
};

}  // namespace hh
