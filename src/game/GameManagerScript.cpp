#include "game/GameManagerScript.h"

#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

#include "enemies/ZombieControllerScript.h"
#include "game/RoundHudScript.h"
#include "localization/LocalizationManager.h"
#include "platform/core/ComponentType.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "player/PlayerControllerScript.h"
#include "progress/ProgressKeys.h"

namespace hh {

GameManagerScript* GameManagerScript::Instance(Engine& engine) {
    return dynamic_cast<GameManagerScript*>(RoundEvents::Of(engine));
}

namespace {
struct PanelLabel {
    const char* _path;
    const char* _key;
};
constexpr PanelLabel kPanelLabels[] = {
    {"Canvas/RoundEnd Panel/Continue Button/Text", "NextRound"},
    {"Canvas/RoundEnd Panel/To Menu Button/Text", "GrabCash"},
    {"Canvas/RoundEnd Panel/Kill Info/Text", "Killed"},
    {"Canvas/Pause Section/Pause Window/Header/Text", "Pause"},
    {"Canvas/Pause Section/Pause Window/Resume Button/Text", "Resume"},
    {"Canvas/Pause Section/Pause Window/Exit Button/Text", "RunAway"},
    {"Canvas/Ads Panel/Header/Ads Text", "WatchAdsToContinue"},
    {"Canvas/Ads Panel/Header/EndGame Text", "Dead"},
    {"Canvas/Ads Panel/Replay Button/Text", "Replay"},
    {"Canvas/Ads Panel/To Menu Button/Text", "ToMenu"},
    {"Canvas/Pause Section/Pause Window/Settings Button/Text", "Settings"},
    {"Canvas/Pause Section/Pause Window/Forfeit/Text", "RunAwayForfeit"},
    {"Canvas/Ads Panel/Summary/Rounds/Label", "Rounds"},
    {"Canvas/Ads Panel/Summary/Kills/Label", "Kills"},
    {"Canvas/Ads Panel/Summary/Money/Label", "Money"},
    {"Canvas/Ads Panel/Watch Button/Text", "Watch"},
    {"Canvas/HealthBars/Label", "Health"},
    {"Canvas/AmmoBars/Label", "Ammo"},
    {"Canvas/VehicleFuelBars/Label", "Fuel"},
    {"Canvas/Shift/Text", "Gas"},
    {"Canvas/Brake/Text", "Brake"},
};
template <size_t... I>
std::array<SceneRef<Text>, sizeof...(I)> PanelLabelRefs(std::index_sequence<I...>) {
    return {SceneRef<Text>(kPanelLabels[I]._path)...};
}
// Spacing of the grid of ground samples a spawn falls back on.
constexpr int kSpawnSamplesAcross = 24;
constexpr float kPoolFillDelay = 0.1f;
}  // namespace

GameManagerScript::GameManagerScript()
    : _panelLabels(PanelLabelRefs(std::make_index_sequence<kPanelLabelCount>{})) {
    static_assert(std::size(kPanelLabels) == kPanelLabelCount);
}
GameManagerScript::~GameManagerScript() = default;

void GameManagerScript::DeclareFields(FieldTable<GameManagerScript>& table) {
    table.Field("_zombieMaterials", &GameManagerScript::_zombieMaterials)
        .Field("_zombieMeshes", &GameManagerScript::_zombieMeshes)
        .Field("_spawnRadius", &GameManagerScript::_spawnRadius)
        .Field("_bonuses", &GameManagerScript::_bonuses)
        .Field("_minBonusWaitTime", &GameManagerScript::_minBonusWaitTime)
        .Field("_maxBonusWaitTime", &GameManagerScript::_maxBonusWaitTime)
        .Field("_carsTemplates", &GameManagerScript::_carsTemplates)
        .Field("_clips", &GameManagerScript::_clips)
        .Refs(&GameManagerScript::_canvasObject, &GameManagerScript::_playerObject,
              &GameManagerScript::_pool, &GameManagerScript::_bgMusic,
              &GameManagerScript::_carOrigin, &GameManagerScript::_roundText,
              &GameManagerScript::_panelLabels)
        .Refs(&GameManagerScript::_roundEndPanel, &GameManagerScript::_roundEndHeader,
              &GameManagerScript::_roundEndTitle, &GameManagerScript::_killInfo,
              &GameManagerScript::_gunshotKills, &GameManagerScript::_gunshotIcon,
              &GameManagerScript::_carKills, &GameManagerScript::_jeepIcon,
              &GameManagerScript::_moneyPanel, &GameManagerScript::_moneyAmount,
              &GameManagerScript::_sparesPanel, &GameManagerScript::_sparesAmount,
              &GameManagerScript::_continueButton, &GameManagerScript::_continueText,
              &GameManagerScript::_grabCashButton, &GameManagerScript::_grabCashText)
        .Refs(&GameManagerScript::_pauseSection, &GameManagerScript::_pauseButton,
              &GameManagerScript::_pauseWindow, &GameManagerScript::_forfeitAmount,
              &GameManagerScript::_pauseSettings)
        .Refs(&GameManagerScript::_adsPanel, &GameManagerScript::_adsTimer,
              &GameManagerScript::_deadText, &GameManagerScript::_offerText,
              &GameManagerScript::_watchButton, &GameManagerScript::_watchText,
              &GameManagerScript::_summary, &GameManagerScript::_summaryRounds,
              &GameManagerScript::_summaryKills, &GameManagerScript::_summaryMoney,
              &GameManagerScript::_replayButton, &GameManagerScript::_replayText,
              &GameManagerScript::_toMenuButton, &GameManagerScript::_toMenuText);
}

void GameManagerScript::Awake() {
    Listen(GetEngine());
    _audioSource = GetObject().GetComponent<SoundSource>();
    AddReportSections();
    StartSettings();
    StartRoutine(WaitForClassesInitialization());
    NextRound();
    StartRoutine(WaitForBonus());
}

void GameManagerScript::OnDestroy() {
    StopListening(GetEngine());
    // Real-time animations belong to the map scene; the next scene starts with the usual.
    GetEngine().Tweens().SetDefaultIgnoreTimeScale(false);
    GetEngine().Report().RemoveProviders(this);
}

PlayerControllerScript* GameManagerScript::Player() const {
    return _playerObject.Get();
}

ZombieControllerScript* GameManagerScript::PooledZombie(size_t index) const {
    return index < _pooledZombies.size() ? _pooledZombies[index].Get() : nullptr;
}

void GameManagerScript::PlayClip(size_t index) {
    SoundSource* source = _audioSource.Get();
    if (source && index < _clips.size())
        source->PlayOneShot(_clips[index]);
}

void GameManagerScript::StartSettings() {
    // Panels animate while the game is frozen, so every animation from here on is real time.
    GetEngine().Tweens().SetDefaultIgnoreTimeScale(true);
    SetPanelLabels();
    CreateVehicle();
    ListActiveBonuses();
    DropStartingWeapon();
}

void GameManagerScript::SetPanelLabels() {
    // A map started on its own (from the command line) has not had the menu read the table.
    if (LocalizationManager* table = LocalizationManager::instance;
        table && table->localizedText.empty())
        table->LoadLocalizedText();
    for (size_t i = 0; i < kPanelLabelCount; ++i)
        if (Text* text = _panelLabels[i].Get())
            text->SetText(LocalizationManager::Localize(kPanelLabels[i]._key));
}

ProgressStore& GameManagerScript::Progress() const {
    return ProgressStore::OfEngine(GetEngine(), _ownStore, GetObject().Path());
}

void GameManagerScript::CreateVehicle() {
    ProgressStore& store = Progress();
    const int32_t car =
        ProgressKeys::ReadId(store, ProgressKeys::kUsedCarID, _carsTemplates.size());
    Object* origin = _carOrigin.Get();
    const Object* source = car >= 0 && size_t(car) < _carsTemplates.size()
                               ? _carsTemplates[size_t(car)].Get()
                               : nullptr;
    if (!source || !origin) {
        Log::Error(GetObject().Path() +
                   (origin ? ": no vehicle template for vehicle id " + std::to_string(car)
                           : ": the scene has no \"Level/Car Origin\""));
        return;
    }
    Object* copy = GetWorld().Instantiate(*source, origin);
    VehicleController* vehicle = copy->GetComponentInChildren<VehicleController>(true);
    if (!vehicle) {
        Log::Error(copy->Path() + ": the vehicle has no vehicle controller");
        return;
    }
    const int32_t speed = ProgressKeys::ReadLevel(store, ProgressKeys::CarSpeed(car));
    const int32_t fuel = ProgressKeys::ReadLevel(store, ProgressKeys::CarFuel(car));
    vehicle->_maxEnginePower = ProgressKeys::LevelMultiplied(vehicle->_maxEnginePower, speed);
    vehicle->_fuelCapacity = ProgressKeys::LevelMultiplied(vehicle->_fuelCapacity, fuel);
    vehicle->SetFuelAmount(ProgressKeys::LevelMultiplied(vehicle->_fuelAmount, fuel));
    if (PlayerControllerScript* player = Player())
        player->_vehicleController = vehicle;
}

Routine GameManagerScript::WaitForClassesInitialization() {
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
            _pooledZombies.emplace_back(body ? body->GetComponent<ZombieControllerScript>()
                                             : nullptr);
            if (!body)
                Log::Error(pooled->Path() + ": a pooled zombie needs a child \"Zombie\"");
            pooled->SetActive(false);
        }
    }
    SampleSpawnableGround();
}

void GameManagerScript::SampleSpawnableGround() {
    // Random draws may keep missing on a cluttered level; these points never do.
    _fallbackSpawnPoints.clear();
    const float radius = float(_spawnRadius);
    const float step = 2 * radius / float(kSpawnSamplesAcross);
    _fallbackSpawnPoints.reserve(size_t(kSpawnSamplesAcross + 1) * size_t(kSpawnSamplesAcross + 1));
    for (int i = 0; i <= kSpawnSamplesAcross; ++i)
        for (int j = 0; j <= kSpawnSamplesAcross; ++j) {
            const Vec3 p(-radius + float(i) * step, 0, -radius + float(j) * step);
            if (p.x * p.x + p.z * p.z <= radius * radius && GetRaycastTag(p) == "Spawnable")
                _fallbackSpawnPoints.push_back(p);
        }
    _spawnGroundMissing = _fallbackSpawnPoints.empty();
    if (_spawnGroundMissing && !_zombies.empty())
        Log::Error(GetObject().Path() + ": no \"Spawnable\" ground within " +
                   std::to_string(_spawnRadius) + " units of the origin; no zombie can be sent");
}

void GameManagerScript::IsolatePanel(const Object* panel) {
    Object* canvas = _canvasObject.Get();
    if (!canvas)
        return;
    _deactivatedObjects.assign(canvas->ChildCount(), {});
    for (size_t i = 0; i < canvas->ChildCount(); ++i) {
        Object* child = canvas->Child(i);
        if (child != panel && child->ActiveSelf()) {
            child->SetActive(false);
            _deactivatedObjects[i] = child;
        }
    }
}

void GameManagerScript::RestoreCanvas() {
    for (const Handle<Object>& entry : _deactivatedObjects)
        if (Object* object = entry.Get())
            object->SetActive(true);
}

const char* GameManagerScript::StateName(GameState state) {
    switch (state) {
        case GameState::Announcing:
            return "announcing";
        case GameState::Fighting:
            return "fighting";
        case GameState::Tally:
            return "tally";
        case GameState::Paused:
            return "paused";
        case GameState::Dying:
            return "dying";
        case GameState::Offering:
            return "offering";
        case GameState::Over:
            return "over";
    }
    return "fighting";
}

nlohmann::json GameManagerScript::HudReport() const {
    const RoundHudScript* hud = RoundHudScript::Instance(GetEngine());
    return hud ? hud->Report() : nlohmann::json();
}

void GameManagerScript::AddReportSections() {
    GetEngine().Report().AddProvider(this, "game", [this] {
        return nlohmann::json{{"round", _currentRound},
                              {"quota", _zombieToKillCount},
                              {"roundKills", _currentRoundZombiesKilled},
                              {"spawned", _currentZombiesSpawned},
                              {"liveZombies", _currentLiveZombies},
                              {"killsByWeapons", _killedZombiesByWeaponsCount},
                              {"killsByCar", _killedZombiesByCarCount},
                              {"bonusesLying", BonusesLying()},
                              {"bonuses", LyingBonusesReport()},
                              {"bonusDrops", BonusDropsReport()},
                              {"killsBy",
                               {{"melee", KillsBy(ZombieControllerScript::HitCause::Melee)},
                                {"bullet", KillsBy(ZombieControllerScript::HitCause::Bullet)},
                                {"rocket", KillsBy(ZombieControllerScript::HitCause::Rocket)},
                                {"vehicle", KillsBy(ZombieControllerScript::HitCause::Vehicle)},
                                {"object", KillsBy(ZombieControllerScript::HitCause::Object)}}},
                              {"roundsEnded", _roundsEnded},
                              {"state", StateName(_state)},
                              {"timeScale", GetEngine().GetTime().TimeScale()},
                              {"deathPanel", DeathPanelReport()},
                              {"hud", HudReport()}};
    });
    GetEngine().Report().AddProvider(this, "zombies", [this] {
        nlohmann::json states{{"climbing", 0}, {"hunting", 0}, {"attacking", 0}, {"dead", 0}};
        static const char* kNames[] = {"climbing", "hunting", "attacking", "dead"};
        const PlayerControllerScript* playerScript = Player();
        const Object* player = playerScript ? &playerScript->GetObject() : nullptr;
        float nearest = -1;
        int active = 0;
        nlohmann::json alive = nlohmann::json::array();
        for (size_t i = 0; i < _zombies.size(); ++i) {
            const Object* pooled = _zombies[i].Get();
            const ZombieControllerScript* z =
                pooled && pooled->ActiveSelf() ? PooledZombie(i) : nullptr;
            if (!z)
                continue;
            const Object* zombie = &z->GetObject();
            ++active;
            states[kNames[int(z->State())]] = states[kNames[int(z->State())]].get<int>() + 1;
            if (z->IsAlive() && player) {
                const Vec3 at = zombie->GetTransform().Position();
                const float d = glm::distance(at, player->GetTransform().Position());
                nearest = nearest < 0 ? d : std::min(nearest, d);
                alive.push_back({at.x, at.y, at.z});
            }
        }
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
    });
}

}  // namespace hh
