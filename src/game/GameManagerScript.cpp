#include "game/GameManagerScript.h"

#include <cmath>
#include <nlohmann/json.hpp>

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

GameManagerScript::GameManagerScript() = default;
GameManagerScript::~GameManagerScript() = default;

namespace {
struct PanelLabel {
    const char* _path;
    const char* _key;
};
constexpr PanelLabel kPanelLabels[] = {
    {"RoundEnd Panel/Continue Button/Text", "NextRound"},
    {"RoundEnd Panel/To Menu Button/Text", "GrabCash"},
    {"RoundEnd Panel/Kill Info/Text", "Killed"},
    {"Pause Section/Pause Window/Header/Text", "Pause"},
    {"Pause Section/Pause Window/Resume Button/Text", "Resume"},
    {"Pause Section/Pause Window/Exit Button/Text", "RunAway"},
    {"Ads Panel/Header/Ads Text", "WatchAdsToContinue"},
    {"Ads Panel/Header/EndGame Text", "Dead"},
    {"Ads Panel/Replay Button/Text", "Replay"},
    {"Ads Panel/To Menu Button/Text", "ToMenu"},
    {"Pause Section/Pause Window/Settings Button/Text", "Settings"},
    {"Pause Section/Pause Window/Forfeit/Text", "RunAwayForfeit"},
    {"Ads Panel/Summary/Rounds/Label", "Rounds"},
    {"Ads Panel/Summary/Kills/Label", "Kills"},
    {"Ads Panel/Summary/Money/Label", "Money"},
    {"Ads Panel/Watch Button/Text", "Watch"},
    {"HealthBars/Label", "Health"},
    {"AmmoBars/Label", "Ammo"},
    {"VehicleFuelBars/Label", "Fuel"},
    {"Shift/Text", "Gas"},
    {"Brake/Text", "Brake"},
};
// Spacing of the grid of ground samples a spawn falls back on.
constexpr int kSpawnSamplesAcross = 24;
constexpr float kPoolFillDelay = 0.1f;
}  // namespace

void GameManagerScript::DeclareFields(FieldTable<GameManagerScript>& table) {
    table.Field("_zombieMaterials", &GameManagerScript::_zombieMaterials)
        .Field("_zombieMeshes", &GameManagerScript::_zombieMeshes)
        .Field("_spawnRadius", &GameManagerScript::_spawnRadius)
        .Field("_bonuses", &GameManagerScript::_bonuses)
        .Field("_minBonusWaitTime", &GameManagerScript::_minBonusWaitTime)
        .Field("_maxBonusWaitTime", &GameManagerScript::_maxBonusWaitTime)
        .Field("_carsTemplates", &GameManagerScript::_carsTemplates)
        .Field("_clips", &GameManagerScript::_clips);
}

void GameManagerScript::Awake() {
    Listen(GetEngine());
    World& world = GetWorld();
    _canvasObject = world.Find("Canvas");
    _audioSource = GetObject().GetComponent<SoundSource>();
    _playerObject = world.Find("Player Root/Player");
    _pool = GetObject().Find("ZombiesPool");
    Object* music = GetObject().Find("BG Music");
    _bgMusic = music ? music->GetComponent<SoundSource>() : nullptr;
    if (!_canvasObject)
        Log::Error(GetObject().Path() + ": the scene has no top-level \"Canvas\"");
    if (!Player())
        Log::Error(GetObject().Path() + ": the scene has no player at \"Player Root/Player\"");
    if (!_pool)
        Log::Error(GetObject().Path() + ": the game manager has no child \"ZombiesPool\"");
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
    const Object* player = _playerObject.Get();
    return player ? player->GetComponent<PlayerControllerScript>() : nullptr;
}

Object* GameManagerScript::CanvasChild(std::string_view path) const {
    const Object* canvas = _canvasObject.Get();
    return canvas ? canvas->Find(path) : nullptr;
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
    for (const PanelLabel& label : kPanelLabels)
        SetLabel(label._path, label._key);
}

void GameManagerScript::SetLabel(std::string_view path, std::string_view key) {
    if (Text* text = CanvasComponent<Text>(path))
        text->SetText(LocalizationManager::Localize(key));
    else
        Log::Error("Canvas/" + std::string(path) + ": no text for the label \"" + std::string(key) +
                   "\"");
}

ProgressStore& GameManagerScript::Progress() const {
    return ProgressStore::OfEngine(GetEngine(), _ownStore, GetObject().Path());
}

void GameManagerScript::CreateVehicle() {
    ProgressStore& store = Progress();
    const int32_t car =
        ProgressKeys::ReadId(store, ProgressKeys::kUsedCarID, _carsTemplates.size());
    Object* origin = GetWorld().Find("Level/Car Origin");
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
    if (Object* pool = _pool.Get()) {
        _zombies.reserve(pool->ChildCount());
        for (size_t i = 0; i < pool->ChildCount(); ++i) {
            Object* zombie = pool->Child(i);
            _zombies.emplace_back(zombie);
            zombie->SetActive(false);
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

void GameManagerScript::IsolatePanel(std::string_view panelName) {
    Object* canvas = _canvasObject.Get();
    if (!canvas)
        return;
    _deactivatedObjects.assign(canvas->ChildCount(), {});
    for (size_t i = 0; i < canvas->ChildCount(); ++i) {
        Object* child = canvas->Child(i);
        if (child->Name() != panelName && child->ActiveSelf()) {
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
        const Object* player = _playerObject.Get();
        float nearest = -1;
        int active = 0;
        nlohmann::json alive = nlohmann::json::array();
        for (const Handle<Object>& h : _zombies) {
            const Object* pooled = h.Get();
            const Object* zombie =
                pooled && pooled->ActiveSelf() ? pooled->Find("Zombie") : nullptr;
            const auto* z = zombie ? zombie->GetComponent<ZombieControllerScript>() : nullptr;
            if (!z)
                continue;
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
