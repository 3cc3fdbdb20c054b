#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"
#include "round/RoundEvents.h"

namespace hh {

class PlayerControllerScript;
class ProgressStore;
class ZombieControllerScript;

// Runs the game of a map scene: the loadout, the rounds and their zombies, the round-end tally,
// the bonus drops, pause and death. One per map scene: the zombies and the player tell it what
// happens through RoundEvents, the rest of the game reaches it through `Instance` of the
// engine that runs the scene. Its operations are spread by concern over GameManager*.cpp.
class GameManagerScript : public Component, public RoundEvents {
public:
    // The game manager of the scene `engine` runs, from its creation on; null without one.
    static GameManagerScript* Instance(Engine& engine);
    GameManagerScript();
    ~GameManagerScript() override;

    std::vector<Material> _zombieMaterials;
    std::vector<BodyMeshRef> _zombieMeshes;
    int _spawnRadius = 25;
    std::vector<Handle<Object>> _bonuses;
    float _minBonusWaitTime = 10;
    float _maxBonusWaitTime = 20;
    std::vector<Handle<Object>> _carsTemplates;
    std::vector<const AudioClip*> _clips;
    std::vector<Handle<Object>> _zombies;
    Handle<SoundSource> _audioSource;
    SceneRef<> _canvasObject{"Canvas"};
    int _zombieToKillMultiplier = 2;
    int _zombieToKillCount = 2;
    int _currentRound = 0;
    int _currentRoundZombiesKilled = 0;
    int _currentLiveZombies = 0;
    int _currentZombiesSpawned = 0;
    int _currentBonusesSpawned = 0;
    std::vector<Handle<Object>> _activeBonusesTemplates;
    int _previousKilledByWeaponsCount = 0;
    int _previousKilledByCarCount = 0;
    std::vector<Handle<Object>> _deactivatedObjects;
    int _killedZombiesByWeaponsCount = 0;
    int _killedZombiesByCarCount = 0;
    bool _isAlreadyDying = false;
    RoutineHandle _deathRoutine;

    static void DeclareFields(FieldTable<GameManagerScript>& table);

    // --- Set-up (GameManagerScript.cpp) ---
    void StartSettings();
    Routine WaitForClassesInitialization();
    // Hides every other shown child of the canvas, remembering which, so a panel stands alone.
    void IsolatePanel(const Object* panel);
    // Shows again what the last IsolatePanel hid.
    void RestoreCanvas();

    // --- Rounds and spawning (GameManagerRounds.cpp) ---
    void NextRound();
    Routine WaitForNextRound();
    void SpawnZombies();
    int DeactivatedZombiesCount() const;
    // The controller of the pooled zombie `_zombies[index]` (its child "Zombie"), found once when
    // the pool fills; null before then.
    ZombieControllerScript* PooledZombie(size_t index) const;
    // The tag of the first collider straight below `spawnPos`; empty when the ray hits nothing.
    const std::string& GetRaycastTag(const Vec3& spawnPos) const;
    void AddKill(bool isKilledByCar);
    // The same kill, counted by what dealt the killing hit too.
    void AddKill(bool isKilledByCar, HitCause killedBy) override;
    // A dead zombie is back in the pool: a round whose last living zombie died while every
    // pooled zombie still lay dead sends its next batch now instead of stalling.
    void OnZombieReturned() override;

    // --- Round-end tally (GameManagerTally.cpp) ---
    // Money every kill of the game pays when it is banked.
    static constexpr int kMoneyPerKill = 5;
    // What this game's kills would pay now.
    int64_t GameMoney() const {
        return kMoneyPerKill * (int64_t(_killedZombiesByWeaponsCount) + _killedZombiesByCarCount);
    }
    void EndOfRound();
    Routine WaitForEndOfRound();
    void GrabCash();

    // --- Bonus drops (GameManagerBonuses.cpp) ---
    Routine WaitForBonus();
    // A bonus was picked up (the starting weapon too); `instanceID` is not used.
    void RemoveBonus(int instanceID);
    // Bonuses in the level that nobody has picked up yet, for the run report.
    int BonusesLying() const;
    // Each of them with what it holds and where it lies, and the drops so far with the game
    // times of the first few, for the run report.
    nlohmann::json LyingBonusesReport() const;
    nlohmann::json BonusDropsReport() const;
    // Kills of this game by what dealt the killing hit, indexed by the zombie's HitCause.
    std::array<int, kHitCauseCount> _killsBy{};
    template <class Cause>
    int KillsBy(Cause cause) const {
        return _killsBy[size_t(cause)];
    }

    // --- Pause, death and the advert continue (GameManagerDeath.cpp) ---
    void SwitchPause();
    void ExitGame();
    // The player died: starts the death panel, once per death.
    void EndGame() override;
    Routine DeathProcedure();
    void ShowAds();
    void HandleShowResult(AdResult result);
    void Replay();
    static constexpr const char* kRewardedPlacement = "rewardedVideo";
    static constexpr float kOfferSeconds = 3.5f;

    // What the game is doing, for the run report and the tests.
    enum class GameState : uint8_t { Announcing, Fighting, Tally, Paused, Dying, Offering, Over };
    GameState State() const { return _state; }
    static const char* StateName(GameState state);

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

    // Spawn point draws before the sampled ground is used instead.
    static constexpr int kMaxSpawnDraws = 32;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Set-up steps.
    void SetPanelLabels();
    void CreateVehicle();
    void SampleSpawnableGround();
    void AddReportSections();
    PlayerControllerScript* Player() const;
    void PlayClip(size_t index);
    // The money this game's kills have earned so far: what a tally would pay, and what leaving
    // without one gives up.
    int64_t MoneyEarnedThisGame() const {
        return 5 * (int64_t(_killedZombiesByWeaponsCount) + _killedZombiesByCarCount);
    }
    // The engine's progress store (one in memory, with an error line, when it runs none).
    ProgressStore& Progress() const;

    // Bonus steps.
    void ListActiveBonuses();
    void DropStartingWeapon();
    void DropBonus();
    int WeaponIdOf(const Object& bonusTemplate) const;
    void StrengthenBonus(Object& bonus, int weaponId) const;
    int _bonusWaits = 0;
    int _bonusDrops = 0;
    std::array<float, 8> _firstBonusDropTimes{};

    // Round steps.
    void CollapseRoundEndPanel();
    void ResumeVehicle();
    int BatchSize(int freePool);
    bool FindSpawnPoint(Vec3& point);
    ZombieControllerScript* FreeZombie(Object*& pooled);
    void SendZombie(const Vec3& point);

    // Death steps.
    void BeginOffer();
    // The game's rounds, kills and money on the death panel, beside its exits.
    void ShowDeathSummary();
    void ShowDeathExits();
    void HideDeathExits();
    void HideOffer(bool fade);
    void GrowAdsPanel();
    void OnRevived();
    // What the death panel shows, for the run report: whether it is up, its offer, its exits.
    nlohmann::json DeathPanelReport() const;
    // What the HUD's round corner shows, for the run report.
    nlohmann::json HudReport() const;

    // Tally steps.
    void PauseVehicle();
    Routine UnfoldRoundEndPanel();
    struct CountUpKind {
        Text* _label;
        Object* _icon;
        int _total;
        int* _previous;
        Color _pulseColor;
        float _pulseTime;
        size_t _tick;
        bool _everyFrame;
    };
    Routine CountUp(CountUpKind kind);
    void PulseIcon(Object& icon, const CountUpKind& kind);
    void ShowPayout();
    void ShowTallyButton(Object* button, Text* label);

    // The map's objects this manager drives, found once when the scene is built: a renamed
    // one fails the load, naming the path, instead of leaving a panel silently dead.
    SceneRef<PlayerControllerScript> _playerObject{"Player Root/Player"};
    SceneRef<> _pool{"ZombiesPool", RefRoot::Self};
    SceneRef<SoundSource> _bgMusic{"BG Music", RefRoot::Self};
    SceneRef<> _carOrigin{"Level/Car Origin"};
    SceneRef<Text> _roundText{"Canvas/Round Text"};
    // The round-end tally.
    SceneRef<> _roundEndPanel{"Canvas/RoundEnd Panel"};
    SceneRef<Image> _roundEndHeader{"Canvas/RoundEnd Panel/RoundEnd Header"};
    SceneRef<Text> _roundEndTitle{"Canvas/RoundEnd Panel/RoundEnd Header/Text"};
    SceneRef<> _killInfo{"Canvas/RoundEnd Panel/Kill Info"};
    SceneRef<Text> _gunshotKills{"Canvas/RoundEnd Panel/Kill Info/Gunshot Kills"};
    SceneRef<> _gunshotIcon{"Canvas/RoundEnd Panel/Kill Info/Gunshot Icon"};
    SceneRef<Text> _carKills{"Canvas/RoundEnd Panel/Kill Info/Car Kills"};
    SceneRef<> _jeepIcon{"Canvas/RoundEnd Panel/Kill Info/Jeep Icon"};
    SceneRef<RectTransform> _moneyPanel{"Canvas/RoundEnd Panel/Money Mask/Money Panel"};
    SceneRef<Text> _moneyAmount{"Canvas/RoundEnd Panel/Money Mask/Money Panel/Text Mask/Text"};
    SceneRef<RectTransform> _sparesPanel{"Canvas/RoundEnd Panel/Spares Mask/Spares Panel"};
    SceneRef<Text> _sparesAmount{"Canvas/RoundEnd Panel/Spares Mask/Spares Panel/Text Mask/Text"};
    SceneRef<> _continueButton{"Canvas/RoundEnd Panel/Continue Button"};
    SceneRef<Text> _continueText{"Canvas/RoundEnd Panel/Continue Button/Text"};
    SceneRef<> _grabCashButton{"Canvas/RoundEnd Panel/To Menu Button"};
    SceneRef<Text> _grabCashText{"Canvas/RoundEnd Panel/To Menu Button/Text"};
    // Pause.
    SceneRef<> _pauseSection{"Canvas/Pause Section"};
    SceneRef<> _pauseButton{"Canvas/Pause Section/Pause Button"};
    SceneRef<> _pauseWindow{"Canvas/Pause Section/Pause Window"};
    SceneRef<Text> _forfeitAmount{"Canvas/Pause Section/Pause Window/Forfeit/Amount"};
    SceneRef<> _pauseSettings{"Canvas/Pause Section/Settings Panel"};
    // The death panel.
    SceneRef<> _adsPanel{"Canvas/Ads Panel"};
    SceneRef<Image> _adsTimer{"Canvas/Ads Panel/Timer"};
    SceneRef<Text> _deadText{"Canvas/Ads Panel/Header/EndGame Text"};
    SceneRef<Text> _offerText{"Canvas/Ads Panel/Header/Ads Text"};
    SceneRef<Button> _watchButton{"Canvas/Ads Panel/Watch Button"};
    SceneRef<Text> _watchText{"Canvas/Ads Panel/Watch Button/Text"};
    SceneRef<> _summary{"Canvas/Ads Panel/Summary"};
    SceneRef<Text> _summaryRounds{"Canvas/Ads Panel/Summary/Rounds/Value"};
    SceneRef<Text> _summaryKills{"Canvas/Ads Panel/Summary/Kills/Value"};
    SceneRef<Text> _summaryMoney{"Canvas/Ads Panel/Summary/Money/Value"};
    SceneRef<> _replayButton{"Canvas/Ads Panel/Replay Button"};
    SceneRef<Text> _replayText{"Canvas/Ads Panel/Replay Button/Text"};
    SceneRef<> _toMenuButton{"Canvas/Ads Panel/To Menu Button"};
    SceneRef<Text> _toMenuText{"Canvas/Ads Panel/To Menu Button/Text"};
    // The panels' fixed labels, each with its key in the text table.
    static constexpr size_t kPanelLabelCount = 21;
    std::array<SceneRef<Text>, kPanelLabelCount> _panelLabels;
    // Parallel to _zombies.
    std::vector<Handle<ZombieControllerScript>> _pooledZombies;
    std::vector<Vec3> _fallbackSpawnPoints;
    ZombieCounts _counts;
    GameState _state = GameState::Announcing;
    int _roundsEnded = 0;
    int _tallyCounter = 0;
    bool _spawnGroundMissing = false;
    bool _cashGrabbed = false;
    GameState _stateBeforePause = GameState::Fighting;
    bool _deathInProgress = false;  // from EndGame until a revive: one death procedure a death
    mutable std::unique_ptr<ProgressStore> _ownStore;
};

}  // namespace hh
