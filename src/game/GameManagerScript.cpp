/*
 * Sets up a map scene in `Awake` and carries its game from round to round. Kills arrive through
 * `AddKill`, which either spawns more zombies or hands over to the tally; `NextRound` then clears
 * away what the tally left and announces the following round. The parts share the time scale,
 * `_state` and the record of hidden canvas children that `IsolatePanel` writes and `RestoreCanvas`
 * reads. `OnDestroy` takes back what `Awake` registered with the engine.
 */
#include "game/GameManagerScript.h"

#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

#include "game/RoundHudScript.h"
#include "localization/LocalizationManager.h"
#include "localization/NumberFormat.h"
#include "platform/core/ComponentType.h"
#include "platform/input/Input.h"
#include "platform/store/Store.h"
#include "player/PlayerControllerScript.h"
#include "progress/ProgressKeys.h"

namespace hh {

// Casts the engine's round listener back to this type, so the result is null both without a
// listener and with one of another type.
GameManagerScript* GameManagerScript::Instance(Engine& engine) {
    return dynamic_cast<GameManagerScript*>(RoundEvents::Of(engine));
}

namespace {
struct PanelLabel {
    const char* _path;
    const char* _key;
};
// Row i belongs to `_panelLabels[i]`: the path finds the text object, the key supplies its wording
// in `SetPanelLabels`.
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
}  // namespace

GameManagerScript::GameManagerScript()
    : _panelLabels(PanelLabelRefs(std::make_index_sequence<kPanelLabelCount>{})) {
    // A row added without raising `kPanelLabelCount` stops the build here; otherwise the last rows
    // would silently get no reference.
    static_assert(std::size(kPanelLabels) == kPanelLabelCount);
}
GameManagerScript::~GameManagerScript() = default;

// `Field` binds the map's values by name, while `Refs` and `PartRefs` list the scene references of
// the manager and of its parts. `PartRefs` takes the part first, then that part's own members.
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
              &GameManagerScript::_bgMusic, &GameManagerScript::_carOrigin,
              &GameManagerScript::_panelLabels)
        .PartRefs(&GameManagerScript::_pause, &PauseWindow::_pauseSection,
                  &PauseWindow::_pauseButton, &PauseWindow::_pauseWindow,
                  &PauseWindow::_forfeitAmount, &PauseWindow::_pauseSettings)
        .PartRefs(&GameManagerScript::_rounds, &ZombieRounds::_pool, &ZombieRounds::_roundText)
        .PartRefs(&GameManagerScript::_tally, &RoundTally::_roundEndPanel,
                  &RoundTally::_roundEndHeader, &RoundTally::_roundEndTitle, &RoundTally::_killInfo,
                  &RoundTally::_gunshotKills, &RoundTally::_gunshotIcon, &RoundTally::_carKills,
                  &RoundTally::_jeepIcon, &RoundTally::_moneyPanel, &RoundTally::_moneyAmount,
                  &RoundTally::_sparesPanel, &RoundTally::_sparesAmount,
                  &RoundTally::_continueButton, &RoundTally::_continueText,
                  &RoundTally::_grabCashButton, &RoundTally::_grabCashText)
        .PartRefs(&GameManagerScript::_death, &DeathAndContinue::_adsPanel,
                  &DeathAndContinue::_adsTimer, &DeathAndContinue::_deadText,
                  &DeathAndContinue::_offerText, &DeathAndContinue::_watchButton,
                  &DeathAndContinue::_watchText, &DeathAndContinue::_summary,
                  &DeathAndContinue::_summaryRounds, &DeathAndContinue::_summaryKills,
                  &DeathAndContinue::_summaryMoney, &DeathAndContinue::_replayButton,
                  &DeathAndContinue::_replayText, &DeathAndContinue::_toMenuButton,
                  &DeathAndContinue::_toMenuText);
}

// The order counts: the sound source is fetched before `NextRound`, whose `PlayClip(0)` stays
// silent without it, and `StartSettings` makes animations run in real time before the first round
// starts any.
void GameManagerScript::Awake() {
    Listen(GetEngine());
    _audioSource = GetObject().GetComponent<SoundSource>();
    AddReportSections();
    StartSettings();
    StartRoutine(_rounds.WaitForClassesInitialization());
    NextRound();
    StartRoutine(_bonusDrops.WaitForBonus());
}

void GameManagerScript::OnDestroy() {
    StopListening(GetEngine());
    // Real-time animations belong to the map scene; the next scene starts with the usual.
    GetEngine().Tweens().SetDefaultIgnoreTimeScale(false);
    // The report's providers capture `this`, so they have to go before the manager does.
    GetEngine().Report().RemoveProviders(this);
}

// Serves the first round, from `Awake`, as well as later ones, from the tally's button. The first
// time `RestoreCanvas` has nothing to show, as its list is still empty.
void GameManagerScript::NextRound() {
    GetEngine().GetTime().SetTimeScale(1);
    PlayClip(0);
    if (SoundSource* music = _bgMusic.Get())
        music->FadeVolume(0.3f, 3);
    if (PlayerControllerScript* player = Player())
        player->AllowToMove(true);
    _rounds.OpenNextRound();
    _tally.CollapseRoundEndPanel();
    RestoreCanvas();
    _tally.ResumeVehicle();
    _state = GameState::Announcing;
    StartRoutine(_rounds.WaitForNextRound());
}

// The tally counts first, so the last kill of a round is in the totals when `EndOfRound` runs.
// `ZombieRounds::AddKill` then decides: true closes the round, false asks for more zombies.
void GameManagerScript::AddKill(bool isKilledByCar) {
    _tally.AddKill(isKilledByCar);
    if (_rounds.AddKill())
        EndOfRound();
    else
        _rounds.SpawnZombies();
}

// Goes on to the plain overload, so a caller uses one of the two for a kill, not both. The cause
// is an unchecked index and must lie inside `_killsBy`.
void GameManagerScript::AddKill(bool isKilledByCar, HitCause killedBy) {
    ++_tally._killsBy[size_t(killedBy)];
    AddKill(isKilledByCar);
}

void GameManagerScript::Update() {
    _pause.PauseOnFocusLoss();
}

// Leaves without banking anything, unlike `GrabCash`. The clock is restarted because the pause
// window stops it.
void GameManagerScript::ExitGame() {
    GetEngine().GetTime().SetTimeScale(1);
    GetEngine().LoadScene("Main Menu");
}

// Starts over by loading the running scene again; the new manager's `Awake` reaches `NextRound`,
// which sets the time scale back to 1.
void GameManagerScript::Replay() {
    GetEngine().LoadScene(GetEngine().ActiveSceneName());
}

PlayerControllerScript* GameManagerScript::Player() const {
    return _playerObject.Get();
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
    _bonusDrops.ListActiveBonuses();
    _bonusDrops.DropStartingWeapon();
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

// Copies the template picked by the stored id, applies the speed and fuel levels and hands the
// copy to the player. A failure logs an error and returns early, so the player gets no vehicle
// from here but the set-up goes on.
void GameManagerScript::CreateVehicle() {
    ProgressStore& store = Progress();
    const int32_t car =
        ProgressKeys::ReadId(store, ProgressKeys::kUsedCarID, _carsTemplates.size());
    Object* origin = _carOrigin.Get();
    // With three templates, ids 0 to 2 pick one, while -1 and 3 leave `source` null and end in the
    // error below.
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
    // The base figures come from the fresh copy, so the template keeps its own and levels do not
    // pile up. The one fuel level raises both the tank's capacity and what is in it.
    vehicle->_maxEnginePower = ProgressKeys::LevelMultiplied(vehicle->_maxEnginePower, speed);
    vehicle->_fuelCapacity = ProgressKeys::LevelMultiplied(vehicle->_fuelCapacity, fuel);
    vehicle->SetFuelAmount(ProgressKeys::LevelMultiplied(vehicle->_fuelAmount, fuel));
    if (PlayerControllerScript* player = Player())
        player->_vehicleController = vehicle;
}

// Fills one slot per canvas child, by position. With children A, B and C, where B is the panel and
// C is already hidden, only slot 0 is filled, so `RestoreCanvas` brings back A and leaves C
// hidden. `panel` must be a direct child of the canvas, as a deeper one would vanish with its
// parent; null hides every shown child.
void GameManagerScript::IsolatePanel(const Object* panel) {
    Object* canvas = _canvasObject.Get();
    if (!canvas)
        return;
    // This drops the previous record, so `RestoreCanvas` has to run before another panel is
    // isolated, or the children hidden the first time are no longer known.
    _deactivatedObjects.assign(canvas->ChildCount(), {});
    for (size_t i = 0; i < canvas->ChildCount(); ++i) {
        Object* child = canvas->Child(i);
        if (child != panel && child->ActiveSelf()) {
            child->SetActive(false);
            _deactivatedObjects[i] = child;
        }
    }
}

// The record is kept, so a second call shows the same objects again, even if other code has hidden
// them since.
void GameManagerScript::RestoreCanvas() {
    for (const Handle<Object>& entry : _deactivatedObjects)
        if (Object* object = entry.Get())
            object->SetActive(true);
}

// Without a default case a compiler can warn about a state that has no name here; the last return
// answers for values outside the enum.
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

// Without a HUD the value is a JSON null, not an empty object.
nlohmann::json GameManagerScript::HudReport() const {
    const RoundHudScript* hud = RoundHudScript::Instance(GetEngine());
    return hud ? hud->Report() : nlohmann::json();
}

// Registers functions, not values: they read the counters as they stand when a report is made.
// Both sections are registered under `this`, the key by which `OnDestroy` removes them.
void GameManagerScript::AddReportSections() {
    GetEngine().Report().AddProvider(this, "game", [this] {
        const ZombieRounds& r = _rounds;
        const RoundTally& t = _tally;
        return nlohmann::json{{"round", r._currentRound},
                              {"quota", r._zombieToKillCount},
                              {"roundKills", r._currentRoundZombiesKilled},
                              {"spawned", r._currentZombiesSpawned},
                              {"liveZombies", r._currentLiveZombies},
                              {"killsByWeapons", t._killedZombiesByWeaponsCount},
                              {"killsByCar", t._killedZombiesByCarCount},
                              {"bonusesLying", _bonusDrops.BonusesLying()},
                              {"bonuses", _bonusDrops.LyingBonusesReport()},
                              {"bonusDrops", _bonusDrops.BonusDropsReport()},
                              {"killsBy",
                               {{"melee", t.KillsBy(HitCause::Melee)},
                                {"bullet", t.KillsBy(HitCause::Bullet)},
                                {"rocket", t.KillsBy(HitCause::Rocket)},
                                {"vehicle", t.KillsBy(HitCause::Vehicle)},
                                {"object", t.KillsBy(HitCause::Object)}}},
                              {"roundsEnded", r.RoundsEnded()},
                              {"state", StateName(_state)},
                              {"timeScale", GetEngine().GetTime().TimeScale()},
                              {"deathPanel", _death.PanelReport()},
                              {"hud", HudReport()}};
    });
    GetEngine().Report().AddProvider(this, "zombies", [this] { return _rounds.Report(); });
}

}  // namespace hh
