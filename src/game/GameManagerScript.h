#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/BonusDrops.h"
#include "game/DeathAndContinue.h"
#include "game/GameState.h"
#include "game/PauseWindow.h"
#include "game/RoundTally.h"
#include "game/ZombieRounds.h"
#include "platform/ads/Ads.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"
#include "round/RoundEvents.h"

namespace hh {

class PlayerControllerScript;
class ProgressStore;

// Runs the game of a map scene: the loadout, the rounds and their zombies, the round-end tally,
// the bonus drops, pause and death. One per map scene: the zombies and the player tell it what
// happens through RoundEvents, the canvas's buttons call its operations, the rest of the game
// reaches it through `Instance` of the engine that runs the scene. It sets the game up and owns
// the state every part reads; the work is done by its parts, each over its own share of the HUD:
// the rounds and the zombie pool (ZombieRounds), the bonus drops (BonusDrops), the round-end
// tally and the kills it counts (RoundTally), death and the advert continue (DeathAndContinue),
// pause (PauseWindow).
class GameManagerScript : public Component, public RoundEvents {
public:
    // The game manager of the scene `engine` runs, from its creation on; null without one.
    static GameManagerScript* Instance(Engine& engine);
    GameManagerScript();
    ~GameManagerScript() override;

    // What a map gives its game, in its scene file.
    std::vector<Material> _zombieMaterials;
    std::vector<BodyMeshRef> _zombieMeshes;
    int _spawnRadius = 25;
    std::vector<Handle<Object>> _bonuses;
    float _minBonusWaitTime = 10;
    float _maxBonusWaitTime = 20;
    std::vector<Handle<Object>> _carsTemplates;
    std::vector<const AudioClip*> _clips;

    static void DeclareFields(FieldTable<GameManagerScript>& table);

    // Its parts.
    ZombieRounds& Rounds() { return _rounds; }
    const ZombieRounds& Rounds() const { return _rounds; }
    BonusDrops& Bonuses() { return _bonusDrops; }
    const BonusDrops& Bonuses() const { return _bonusDrops; }
    RoundTally& Tally() { return _tally; }
    const RoundTally& Tally() const { return _tally; }
    DeathAndContinue& Death() { return _death; }
    const DeathAndContinue& Death() const { return _death; }

    // The operations the canvas's buttons and the round's actors call.
    void NextRound();
    void SpawnZombies() { _rounds.SpawnZombies(); }
    void AddKill(bool isKilledByCar);
    // The same kill, counted by what dealt the killing hit too.
    void AddKill(bool isKilledByCar, HitCause killedBy) override;
    // A dead zombie is back in the pool: a round whose last living zombie died while every
    // pooled zombie still lay dead sends its next batch now instead of stalling.
    void OnZombieReturned() override { _rounds.OnZombieReturned(); }
    void EndOfRound() { _tally.EndOfRound(); }
    void GrabCash() { _tally.GrabCash(); }
    // A bonus was picked up (the starting weapon too); `instanceID` is not used.
    void RemoveBonus(int instanceID) { _bonusDrops.RemoveBonus(instanceID); }
    void SwitchPause() { _pause.SwitchPause(); }
    void ExitGame();
    // The player died: starts the death panel, once per death.
    void EndGame() override { _death.EndGame(); }
    void ShowAds() { _death.ShowAds(); }
    void HandleShowResult(AdResult result) { _death.HandleShowResult(result); }
    void Replay();

    // Money every kill of the game pays when it is banked.
    static constexpr int kMoneyPerKill = RoundTally::kMoneyPerKill;
    // What this game's kills would pay now.
    int64_t GameMoney() const { return _tally.GameMoney(); }

    // What the game is doing, for the run report and the tests.
    using GameState = hh::GameState;
    GameState State() const { return _state; }
    void SetState(GameState state) { _state = state; }
    static const char* StateName(GameState state);

    // Set-up: labels, the vehicle of the loadout, the bonuses it allows, the starting weapon.
    void StartSettings();
    // Hides every other shown child of the canvas, remembering which, so a panel stands alone.
    void IsolatePanel(const Object* panel);
    // Shows again what the last IsolatePanel hid.
    void RestoreCanvas();
    // The canvas's children the last IsolatePanel hid, by their place (empty where it hid none).
    const std::vector<Handle<Object>>& HiddenByPanel() const { return _deactivatedObjects; }

    // What the parts share.
    PlayerControllerScript* Player() const;
    SoundSource* BackgroundMusic() const { return _bgMusic.Get(); }
    // Plays `_clips[index]` on the manager's own sound source, if both are there.
    void PlayClip(size_t index);
    // The engine's progress store (one in memory, with an error line, when it runs none).
    ProgressStore& Progress() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetPanelLabels();
    void CreateVehicle();
    void AddReportSections();
    // What the HUD's round corner shows, for the run report.
    nlohmann::json HudReport() const;

    ZombieRounds _rounds{*this};
    BonusDrops _bonusDrops{*this};
    RoundTally _tally{*this};
    DeathAndContinue _death{*this};
    PauseWindow _pause{*this};

    // The map's objects this manager drives, found once when the scene is built: a renamed
    // one fails the load, naming the path, instead of leaving a panel silently dead. The parts
    // keep their own.
    SceneRef<> _canvasObject{"Canvas"};
    SceneRef<PlayerControllerScript> _playerObject{"Player Root/Player"};
    SceneRef<SoundSource> _bgMusic{"BG Music", RefRoot::Self};
    SceneRef<> _carOrigin{"Level/Car Origin"};
    // The panels' fixed labels, each with its key in the text table.
    static constexpr size_t kPanelLabelCount = 21;
    std::array<SceneRef<Text>, kPanelLabelCount> _panelLabels;

    Handle<SoundSource> _audioSource;
    std::vector<Handle<Object>> _deactivatedObjects;
    GameState _state = GameState::Announcing;
    mutable std::unique_ptr<ProgressStore> _ownStore;
};

}  // namespace hh
