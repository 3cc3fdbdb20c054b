/*
 * Runs the zombie rounds. NextRound resets the round's counters, raises the kill quota and starts
 * an announcement, after which the first zombies are sent. From then on kills and zombies returned
 * to the pool prompt SpawnZombies, which sizes a batch, finds a point for each zombie and wakes an
 * inactive one from _zombies. The spawned and killed counts are both measured against
 * _zombieToKillCount: the first stops the spawning, the second ends the round.
 */
#include <algorithm>
#include <utility>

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
constexpr float kRaycastLift = 10;
constexpr float kRaycastLength = 20;

void FadeAll(Object& root, float alpha, float duration) {
    std::vector<Graphic*> graphics;
    root.GetComponentsInChildren(graphics, true);
    for (Graphic* g : graphics)
        UiTweens::Fade(*g, alpha, duration);
}

// Looks at the object's own components, not those of its children; the cast yields null for
// whatever is not a SoundSource.
void FadeSounds(Object& object, float volume, float duration) {
    for (const auto& c : object.Components())
        if (auto* source = dynamic_cast<SoundSource*>(c.get()))
            source->FadeVolume(volume, duration);
}
}  // namespace

void GameManagerScript::NextRound() {
    GetEngine().GetTime().SetTimeScale(1);
    PlayClip(0);
    if (SoundSource* music = _bgMusic.Get())
        music->FadeVolume(0.3f, 3);
    if (PlayerControllerScript* player = Player())
        player->AllowToMove(true);
    // At the first call _currentRound is still 0 and no round has ended, so this check has to come
    // before the increment.
    if (_currentRound > 0)
        ++_roundsEnded;  // the round the tally showed is over now
    _currentZombiesSpawned = 0;
    _currentRound += 1;
    _currentRoundZombiesKilled = 0;
    // The quota adds up and is not reset: from 0 with a multiplier of 5, rounds 1, 2 and 3 ask for
    // 5, 15 and 30 kills.
    _zombieToKillCount += _zombieToKillMultiplier * _currentRound;
    CollapseRoundEndPanel();
    RestoreCanvas();
    ResumeVehicle();
    // Keeps OnZombieReturned from sending zombies during the announcement, since it acts in
    // Fighting alone.
    _state = GameState::Announcing;
    StartRoutine(WaitForNextRound());
}

// Puts the panel back to its small, transparent form so that it can open afresh at the next
// round's end. A duration of 0 applies a change at once; the two buttons are given half a second.
void GameManagerScript::CollapseRoundEndPanel() {
    Object* panel = _roundEndPanel.Get();
    if (!panel)
        return;
    panel->SetActive(false);
    if (Image* image = panel->GetComponent<Image>())
        UiTweens::Fade(*image, 0, 0);
    if (Image* header = _roundEndHeader.Get())
        UiTweens::Fade(*header, 0, 0);
    if (Text* title = _roundEndTitle.Get())
        UiTweens::Fade(*title, 0, 0);
    if (RectTransform* rect = panel->GetComponent<RectTransform>())
        UiTweens::Size(*rect, {400, 30}, 0);
    if (Object* killInfo = _killInfo.Get()) {
        if (RectTransform* rect = killInfo->GetComponent<RectTransform>())
            UiTweens::Size(*rect, {0, 100}, 0);
        FadeAll(*killInfo, 0, 0);
    }
    for (RectTransform* rect : {_moneyPanel.Get(), _sparesPanel.Get()})
        if (rect)
            UiTweens::Size(*rect, {0, 92}, 0);
    const std::pair<Object*, Text*> buttons[] = {{_continueButton.Get(), _continueText.Get()},
                                                 {_grabCashButton.Get(), _grabCashText.Get()}};
    for (const auto& [button, label] : buttons) {
        if (!button)
            continue;
        // Switched off before the fade, so a second press cannot come through while the button is
        // still visible.
        if (Button* b = button->GetComponent<Button>())
            b->SetInteractable(false);
        if (Image* image = button->GetComponent<Image>())
            UiTweens::Fade(*image, 0, 0.5f);
        if (label)
            UiTweens::Fade(*label, 0, 0.5f);
    }
}

// An empty _vehicleController means there is no vehicle to wake, and nothing happens.
void GameManagerScript::ResumeVehicle() {
    const PlayerControllerScript* player = Player();
    VehicleController* vehicle = player ? player->_vehicleController.Get() : nullptr;
    if (!vehicle)
        return;
    FadeSounds(vehicle->GetObject(), 1, 1);
    vehicle->SetEnabled(true);
}

// The title starts to fade out after 2 seconds and the zombies come 3 seconds later, 5 in all from
// the start of the announcement.
Routine GameManagerScript::WaitForNextRound() {
    if (Text* title = _roundText.Get()) {
        title->SetText(LocalizationManager::Localize("Round") + " " +
                       std::to_string(_currentRound));
        UiTweens::Fade(*title, 1, kAnnounceFade);
    }
    co_await WaitForSeconds{kAnnounceHold};
    // Looked up again, because the title may have gone during the wait.
    if (Text* title = _roundText.Get())
        UiTweens::Fade(*title, 0, kAnnounceFade);
    co_await WaitForSeconds{kAnnounceGap};
    _state = GameState::Fighting;
    SpawnZombies();
}

// A handle whose object is gone is not counted, so the result is the number of zombies that can
// really be sent.
int GameManagerScript::DeactivatedZombiesCount() const {
    int count = 0;
    for (const Handle<Object>& zombie : _zombies)
        if (const Object* z = zombie.Get(); z && !z->ActiveInHierarchy())
            ++count;
    return count;
}

// The ray starts 10 above the point and runs 20 down, so for a point at height 0 it covers 10 to
// -10. The result is a reference, which is why the empty tag is static: it must outlive the call.
const std::string& GameManagerScript::GetRaycastTag(const Vec3& spawnPos) const {
    static const std::string kNoTag;
    PhysicsWorld* physics = GetEngine().Server<PhysicsWorld>();
    RaycastHit hit;
    if (!physics ||
        !physics->Raycast(spawnPos + Vec3(0, kRaycastLift, 0), Vec3(0, -1, 0), kRaycastLength,
                          hit) ||
        !hit._collider)
        return kNoTag;
    return hit._collider->Tag();
}

// Range leaves out its upper end, so a batch is at most m - 1 and cannot overshoot the quota. With
// a quota of 15, 5 spawned and 8 free, m is min(9, 4) = 4 and the batch is 1 to 3. Below 2 there
// is nothing to draw from, and a single zombie is sent.
int GameManagerScript::BatchSize(int freePool) {
    const int m = std::clamp(_zombieToKillCount - _currentZombiesSpawned - 1, 0, freePool / 2);
    return m >= 2 ? GetEngine().GetRandom().Range(1, m) : 1;
}

void GameManagerScript::SpawnZombies() {
    Random& random = GetEngine().GetRandom();
    // With zombies alive, draws 0 to 50 out of 0 to 99 skip the spawn, 51 chances in 100. With
    // none alive the draw is passed over, as no kill would come to prompt another try.
    if (_currentLiveZombies != 0 && random.Range(0, 100) <= 50)
        return;
    const int freePool = DeactivatedZombiesCount();
    if (freePool == 0 || _zombieToKillCount == _currentZombiesSpawned)
        return;
    const int batch = BatchSize(freePool);
    for (int i = 0; i < batch; ++i) {
        Vec3 point;
        // Zombies not sent are not counted as spawned, so a later call can still send them.
        if (!FindSpawnPoint(point))
            return;
        SendZombie(point);
    }
}

// Draws a point in a sphere around the origin and flattens it to height 0, until one lies on
// "Spawnable" ground. After kMaxSpawnDraws misses it takes a fallback point; if there are none it
// returns false and `point` holds a rejected draw.
bool GameManagerScript::FindSpawnPoint(Vec3& point) {
    Random& random = GetEngine().GetRandom();
    for (int draw = 0; draw < kMaxSpawnDraws; ++draw) {
        const Vec3 p = random.InsideUnitSphere() * float(_spawnRadius);
        point = Vec3(p.x, 0, p.z);
        if (GetRaycastTag(point) == "Spawnable")
            return true;
    }
    if (_fallbackSpawnPoints.empty())
        return false;
    point = _fallbackSpawnPoints[size_t(random.Range(0, int(_fallbackSpawnPoints.size())))];
    return true;
}

// Gives the pooled object through `pooled` and returns the script PooledZombie finds for the same
// index. The script can be null while `pooled` is set, so the caller checks them separately. For a
// pool of 20 it makes up to 96 random draws before the scan.
ZombieControllerScript* GameManagerScript::FreeZombie(Object*& pooled) {
    size_t index = 0;
    Random& random = GetEngine().GetRandom();
    const int count = int(_zombies.size());
    // Random draws as a rule; a scan after many misses, so a nearly full pool cannot stall.
    for (int draw = 0; draw < 4 * count + 16; ++draw) {
        index = size_t(random.Range(0, count));
        pooled = _zombies[index].Get();
        if (pooled && !pooled->ActiveInHierarchy())
            break;
        // Cleared after a miss, or the last zombie drawn, still in use, would pass for a free one.
        pooled = nullptr;
    }
    for (int i = 0; !pooled && i < count; ++i)
        if (Object* z = _zombies[size_t(i)].Get(); z && !z->ActiveInHierarchy()) {
            pooled = z;
            index = size_t(i);
        }
    return pooled ? PooledZombie(index) : nullptr;
}

void GameManagerScript::SendZombie(const Vec3& point) {
    Object* pooled = nullptr;
    ZombieControllerScript* zombie = FreeZombie(pooled);
    if (!pooled)
        return;
    const Quat upright(1, 0, 0, 0);
    pooled->GetTransform().SetPositionAndRotation(point, upright);
    if (zombie)
        zombie->GetTransform().SetPositionAndRotation(point, upright);
    Random& random = GetEngine().GetRandom();
    if (!_zombieMaterials.empty() && zombie) {
        const size_t skin = size_t(random.Range(0, int(_zombieMaterials.size())));
        if (auto* renderer =
                zombie->GetObject().GetComponentInChildren<SkinnedMeshRenderer>(true)) {
            // One index picks both material and mesh so that they match; where there are fewer
            // meshes, the zombie keeps the mesh it has.
            renderer->SetMaterial(_zombieMaterials[skin]);
            if (skin < _zombieMeshes.size())
                renderer->SetMesh(_zombieMeshes[skin]);
        }
    }
    // In round 3 the factor lies between 1.0 and 1.3. A zombie still marked _isFirstTime goes out
    // without it.
    if (zombie && !zombie->_isFirstTime)
        zombie->MuliplyZombieParams(random.Range(1.0f, 1.0f + 0.1f * float(_currentRound)));
    // Activated last, when place, look and strength are set, so it does not appear half prepared.
    pooled->SetActive(true);
    _currentLiveZombies += 1;
    _currentZombiesSpawned += 1;
    _counts._spawns += 1;
    // Taken after the activation, so the zombie just sent is part of the peak.
    _counts._peakActive =
        std::max(_counts._peakActive, int(_zombies.size()) - DeactivatedZombiesCount());
}

void GameManagerScript::AddKill(bool isKilledByCar) {
    if (isKilledByCar)
        _killedZombiesByCarCount += 1;
    else
        _killedZombiesByWeaponsCount += 1;
    _currentRoundZombiesKilled += 1;
    _currentLiveZombies -= 1;
    _counts._deaths += 1;
    // The kill that brings the count exactly to the quota ends the round; other kills may bring on
    // more zombies.
    if (_currentRoundZombiesKilled == _zombieToKillCount)
        EndOfRound();
    else
        SpawnZombies();
}

// Notes the cause and leaves the rest to the other overload, so a kill is not counted twice.
void GameManagerScript::AddKill(bool isKilledByCar, HitCause killedBy) {
    ++_killsBy[size_t(killedBy)];
    AddKill(isKilledByCar);
}

// The last kill may have found no free zombie in the pool. With none alive no further kill would
// prompt a spawn, so a returning zombie does it while the quota is still open.
void GameManagerScript::OnZombieReturned() {
    _counts._returned += 1;
    if (_state == GameState::Fighting && _currentLiveZombies == 0 &&
        _currentZombiesSpawned < _zombieToKillCount)
        SpawnZombies();
}

}  // namespace hh
