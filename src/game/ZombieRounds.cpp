/*
 * Sends each round's zombies out of a fixed pool and keeps the counters that decide when to send
 * more and when the round is won. WaitForClassesInitialization has to fill the pool lists and the
 * ground samples first; OpenNextRound then sets the counters, and WaitForNextRound announces the
 * round and sends the first batch. AddKill lowers the live count, and OnZombieReturned sends
 * another batch once nobody is left alive. A pooled object is free while it is inactive in the
 * hierarchy, so a dead body holds its place until it is switched off.
 */
#include "game/ZombieRounds.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "enemies/ZombieControllerScript.h"
#include "game/GameManagerScript.h"
#include "localization/LocalizationManager.h"
#include "platform/physics/Physics.h"
#include "player/PlayerControllerScript.h"

namespace hh {

namespace {
constexpr float kAnnounceFade = 1;
constexpr float kAnnounceHold = 2;
constexpr float kAnnounceGap = 3;
// Spawn points lie at height 0, so a ray starting 10 above and 20 long finds ground between 10
// above and 10 below.
constexpr float kRaycastLift = 10;
constexpr float kRaycastLength = 20;
// Spacing of the grid of ground samples a spawn falls back on.
constexpr int kSpawnSamplesAcross = 24;
constexpr float kPoolFillDelay = 0.1f;
}  // namespace

Routine ZombieRounds::WaitForClassesInitialization() {
    co_await WaitForSeconds{kPoolFillDelay};
    _zombies.clear();
    _pooledZombies.clear();
    if (Object* pool = _pool.Get()) {
        _zombies.reserve(pool->ChildCount());
        _pooledZombies.reserve(pool->ChildCount());
        for (size_t i = 0; i < pool->ChildCount(); ++i) {
            Object* pooled = pool->Child(i);
            _zombies.emplace_back(pooled);
            // Found once here, so a spawn or a report never looks a zombie up by name.
            Object* body = pooled->Find("Zombie");
            // An entry is added even when the body is missing, so the same index means the same
            // zombie in both lists.
            _pooledZombies.emplace_back(body ? body->GetComponent<ZombieControllerScript>()
                                             : nullptr);
            if (!body)
                Log::Error(pooled->Path() + ": a pooled zombie needs a child \"Zombie\"");
            // Inactive is what marks a zombie as free to be sent.
            pooled->SetActive(false);
        }
    }
    SampleSpawnableGround();
}

void ZombieRounds::SampleSpawnableGround() {
    // Random draws may keep missing on a cluttered level; these points never do.
    _fallbackSpawnPoints.clear();
    const float radius = float(_game._spawnRadius);
    // A radius of 12 gives a step of 1 and 25 by 25 points; those in the corners, outside the
    // circle, are dropped below.
    const float step = 2 * radius / float(kSpawnSamplesAcross);
    _fallbackSpawnPoints.reserve(size_t(kSpawnSamplesAcross + 1) * size_t(kSpawnSamplesAcross + 1));
    for (int i = 0; i <= kSpawnSamplesAcross; ++i)
        for (int j = 0; j <= kSpawnSamplesAcross; ++j) {
            const Vec3 p(-radius + float(i) * step, 0, -radius + float(j) * step);
            if (p.x * p.x + p.z * p.z <= radius * radius && GetRaycastTag(p) == "Spawnable")
                _fallbackSpawnPoints.push_back(p);
        }
    _spawnGroundMissing = _fallbackSpawnPoints.empty();
    // Missing ground matters only where there are zombies to send, so a scene with an empty pool
    // logs nothing.
    if (_spawnGroundMissing && !_zombies.empty())
        Log::Error(_game.GetObject().Path() + ": no \"Spawnable\" ground within " +
                   std::to_string(_game._spawnRadius) +
                   " units of the origin; no zombie can be sent");
}

void ZombieRounds::OpenNextRound() {
    // Round 0 is the time before the first round, so leaving it ends nothing.
    if (_currentRound > 0)
        ++_roundsEnded;  // the round the tally showed is over now
    _currentZombiesSpawned = 0;
    _currentRound += 1;
    _currentRoundZombiesKilled = 0;
    // The quota adds to the last one and uses the round number just raised. From 0 with a
    // multiplier of 2, rounds 1, 2 and 3 ask for 2, 6 and 12 kills.
    _zombieToKillCount += _zombieToKillMultiplier * _currentRound;
}

Routine ZombieRounds::WaitForNextRound() {
    if (Text* title = _roundText.Get()) {
        title->SetText(LocalizationManager::Localize("Round") + " " +
                       std::to_string(_currentRound));
        UiTweens::Fade(*title, 1, kAnnounceFade);
    }
    // The hold includes the fade in and the gap below includes the fade out, so the fight begins 5
    // seconds after the title starts to appear.
    co_await WaitForSeconds{kAnnounceHold};
    if (Text* title = _roundText.Get())
        UiTweens::Fade(*title, 0, kAnnounceFade);
    co_await WaitForSeconds{kAnnounceGap};
    // OnZombieReturned sends batches only in this state, so a body returning during the
    // announcement starts none.
    _game.SetState(GameManagerScript::GameState::Fighting);
    SpawnZombies();
}

int ZombieRounds::DeactivatedZombiesCount() const {
    int count = 0;
    for (const Handle<Object>& zombie : _zombies)
        if (const Object* z = zombie.Get(); z && !z->ActiveInHierarchy())
            ++count;
    return count;
}

ZombieControllerScript* ZombieRounds::PooledZombie(size_t index) const {
    return index < _pooledZombies.size() ? _pooledZombies[index].Get() : nullptr;
}

const std::string& ZombieRounds::GetRaycastTag(const Vec3& spawnPos) const {
    // The result is a reference, so a miss needs a string that outlives the call.
    static const std::string kNoTag;
    PhysicsWorld* physics = _game.GetEngine().Server<PhysicsWorld>();
    RaycastHit hit;
    if (!physics ||
        !physics->Raycast(spawnPos + Vec3(0, kRaycastLift, 0), Vec3(0, -1, 0), kRaycastLength,
                          hit) ||
        !hit._collider)
        return kNoTag;
    return hit._collider->Tag();
}

int ZombieRounds::BatchSize(int freePool) {
    // At most half the free pool, and one less than the round still needs. With 10 to kill, 3
    // spawned and 8 free, min(6, 4) = 4.
    const int m = std::clamp(_zombieToKillCount - _currentZombiesSpawned - 1, 0, freePool / 2);
    // The upper end of an integer Range is excluded, as its use for indexes here relies on, so m =
    // 4 sends 1 to 3. Below 2 there is no choice left and one is sent.
    return m >= 2 ? _game.GetEngine().GetRandom().Range(1, m) : 1;
}

void ZombieRounds::SpawnZombies() {
    Random& random = _game.GetEngine().GetRandom();
    // While some are alive, 51 of the 100 possible draws skip the call; with none alive it goes
    // ahead without a draw.
    if (_currentLiveZombies != 0 && random.Range(0, 100) <= 50)
        return;
    const int freePool = DeactivatedZombiesCount();
    if (freePool == 0 || _zombieToKillCount == _currentZombiesSpawned)
        return;
    const int batch = BatchSize(freePool);
    for (int i = 0; i < batch; ++i) {
        Vec3 point;
        // No ground was found even among the samples, so the rest of the batch is given up.
        if (!FindSpawnPoint(point))
            return;
        SendZombie(point);
    }
}

bool ZombieRounds::FindSpawnPoint(Vec3& point) {
    Random& random = _game.GetEngine().GetRandom();
    for (int draw = 0; draw < kMaxSpawnDraws; ++draw) {
        const Vec3 p = random.InsideUnitSphere() * float(_game._spawnRadius);
        // Flattening a point of the sphere keeps it inside the spawn circle.
        point = Vec3(p.x, 0, p.z);
        if (GetRaycastTag(point) == "Spawnable")
            return true;
    }
    if (_fallbackSpawnPoints.empty())
        return false;
    // Chosen from points whose ground was checked when the pool was filled.
    point = _fallbackSpawnPoints[size_t(random.Range(0, int(_fallbackSpawnPoints.size())))];
    return true;
}

// Picks an inactive pool object at random, giving the object through `pooled` and returning its
// controller. The controller can be null while `pooled` is set, when the object has no usable
// body. The pool must not be empty, which SpawnZombies makes sure of by counting the free ones
// first.
ZombieControllerScript* ZombieRounds::FreeZombie(Object*& pooled) {
    size_t index = 0;
    Random& random = _game.GetEngine().GetRandom();
    const int count = int(_zombies.size());
    // Random draws as a rule; a scan after many misses, so a nearly full pool cannot stall.
    for (int draw = 0; draw < 4 * count + 16; ++draw) {
        index = size_t(random.Range(0, count));
        pooled = _zombies[index].Get();
        if (pooled && !pooled->ActiveInHierarchy())
            break;
        // Cleared after each miss, so a zombie already in use is not taken for a find once the
        // draws run out.
        pooled = nullptr;
    }
    for (int i = 0; !pooled && i < count; ++i)
        if (Object* z = _zombies[size_t(i)].Get(); z && !z->ActiveInHierarchy()) {
            pooled = z;
            index = size_t(i);
        }
    return pooled ? PooledZombie(index) : nullptr;
}

void ZombieRounds::SendZombie(const Vec3& point) {
    Object* pooled = nullptr;
    ZombieControllerScript* zombie = FreeZombie(pooled);
    if (!pooled)
        return;
    const Quat upright(1, 0, 0, 0);
    // The parent moves first, as moving it carries the child along; the body is then placed
    // itself, because it may have wandered from its parent in an earlier life.
    pooled->GetTransform().SetPositionAndRotation(point, upright);
    if (zombie)
        zombie->GetTransform().SetPositionAndRotation(point, upright);
    Random& random = _game.GetEngine().GetRandom();
    const std::vector<Material>& skins = _game._zombieMaterials;
    if (!skins.empty() && zombie) {
        const size_t skin = size_t(random.Range(0, int(skins.size())));
        if (auto* renderer =
                zombie->GetObject().GetComponentInChildren<SkinnedMeshRenderer>(true)) {
            renderer->SetMaterial(skins[skin]);
            // Materials and meshes share one index; where there are fewer meshes, the zombie keeps
            // the mesh it has.
            if (skin < _game._zombieMeshes.size())
                renderer->SetMesh(_game._zombieMeshes[skin]);
        }
    }
    // A zombie not on its first outing gets a random factor whose ceiling rises with the round: up
    // to 1.3 in round 3.
    if (zombie && !zombie->_isFirstTime)
        zombie->MuliplyZombieParams(random.Range(1.0f, 1.0f + 0.1f * float(_currentRound)));
    // Switched on only when place, skin and strength are set, and before the peak is taken below,
    // so that it counts this zombie too.
    pooled->SetActive(true);
    _currentLiveZombies += 1;
    _currentZombiesSpawned += 1;
    _counts._spawns += 1;
    _counts._peakActive =
        std::max(_counts._peakActive, int(_zombies.size()) - DeactivatedZombiesCount());
}

bool ZombieRounds::AddKill() {
    _currentRoundZombiesKilled += 1;
    _currentLiveZombies -= 1;
    _counts._deaths += 1;
    // True for exactly the kill that meets the quota; an extra kill after it does not report the
    // end again.
    return _currentRoundZombiesKilled == _zombieToKillCount;
}

void ZombieRounds::OnZombieReturned() {
    _counts._returned += 1;
    // A new batch waits until nobody is alive, the fight is still on and the round has zombies
    // left to send.
    if (_game.State() == GameManagerScript::GameState::Fighting && _currentLiveZombies == 0 &&
        _currentZombiesSpawned < _zombieToKillCount)
        SpawnZombies();
}

nlohmann::json ZombieRounds::Report() const {
    nlohmann::json states{{"climbing", 0}, {"hunting", 0}, {"attacking", 0}, {"dead", 0}};
    // Indexed by the zombie's state value, so the order must follow that enum.
    static const char* kNames[] = {"climbing", "hunting", "attacking", "dead"};
    const PlayerControllerScript* playerScript = _game.Player();
    const Object* player = playerScript ? &playerScript->GetObject() : nullptr;
    float nearest = -1;
    int active = 0;
    nlohmann::json alive = nlohmann::json::array();
    for (size_t i = 0; i < _zombies.size(); ++i) {
        const Object* pooled = _zombies[i].Get();
        // Inactive zombies, and those without a controller, are left out of every figure but the
        // pool size and the running counts.
        const ZombieControllerScript* z =
            pooled && pooled->ActiveSelf() ? PooledZombie(i) : nullptr;
        if (!z)
            continue;
        const Object* zombie = &z->GetObject();
        ++active;
        states[kNames[int(z->State())]] = states[kNames[int(z->State())]].get<int>() + 1;
        // The dead count as active and in their state, but give no position and no distance.
        if (z->IsAlive() && player) {
            const Vec3 at = zombie->GetTransform().Position();
            const float d = glm::distance(at, player->GetTransform().Position());
            nearest = nearest < 0 ? d : std::min(nearest, d);
            alive.push_back({at.x, at.y, at.z});
        }
    }
    // `nearest` is still -1 when no living zombie could be measured, and is then reported as null.
    return nlohmann::json{
        {"pool", _zombies.size()},
        {"active", active},
        {"peakActive", _counts._peakActive},
        {"spawns", _counts._spawns},
        {"deaths", _counts._deaths},
        {"returned", _counts._returned},
        {"states", states},
        {"alivePositions", alive},
        {"nearestDistance", nearest < 0 ? nlohmann::json(nullptr) : nlohmann::json(nearest)}};
}

}  // namespace hh
