// The set-up of a map and its rounds: the loadout, the quotas, the batches the spawner sends,
// the kill reports, the panel isolation, and the faults a level or a pool can cause.
#include <cmath>
#include <limits>

#include "HordeScene.h"
#include "localization/LocalizationManager.h"
#include "progress/ProgressKeys.h"

using namespace hh;
using hh::test::HordeSceneOptions;
using hh::test::HordeTest;

namespace {
// Each test starts at the opening of round 1 with a store that holds no upgrades and a player at
// full health.
struct Rounds : HordeTest {
    void SetUp() override { Load(); }
    // The pool back to free and the round's counters to the given ones.
    void Reset(int quota, int spawned, int live, int busy) {
        // A pooled zombie is free while its object is inactive. With 6 pooled and busy = 2, the
        // first two are out and four are free.
        for (size_t i = 0; i < manager->Rounds()._zombies.size(); ++i)
            manager->Rounds()._zombies[i]->SetActive(int(i) < busy);
        manager->Rounds()._zombieToKillCount = quota;
        manager->Rounds()._currentZombiesSpawned = spawned;
        manager->Rounds()._currentLiveZombies = live;
    }
    // Vehicle 0 of the lineup as authored.
    const VehicleController* Template() {
        // The upgrade tests compare the vehicle in play with these values, so they hold no matter
        // what figures the template carries.
        return SceneLoader::FindPrefab(engine.GetWorld(), "CarPickup")
            ->GetComponentInChildren<VehicleController>(true);
    }
};
// Has no SetUp that loads the map, unlike Rounds: each test first changes the scene's options and
// then calls Load itself.
struct Faults : HordeTest {};
}  // namespace

TEST_F(Rounds, QuotaGrowsWithTheRound) {
    // The row follows n * n + n + 2: round 4 gives 16 + 4 + 2 = 22, round 10 gives 112.
    const int quotas[] = {4, 8, 14, 22, 32, 44, 58, 74, 92, 112};
    EXPECT_EQ(manager->Rounds()._currentRound, 1);
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(manager->Rounds()._zombieToKillCount, quotas[round - 1]);
        EXPECT_EQ(manager->Rounds()._currentZombiesSpawned, 0);
        EXPECT_EQ(manager->Rounds()._currentRoundZombiesKilled, 0);
        // Moves on directly, without kills or a tally, so no zombie is sent in between and the
        // counters must read 0 at each round's opening.
        manager->NextRound();
        EXPECT_EQ(manager->Rounds()._currentRound, round + 1);
    }
}

TEST_F(Rounds, FirstZombiesComeFiveSecondsAfterTheRoundOpens) {
    // 4.9 s and then 0.2 s more lie on either side of the 5 s wait.
    Seconds(4.9);
    EXPECT_EQ(manager->State(), GameManagerScript::GameState::Announcing);
    EXPECT_EQ(manager->Rounds()._currentZombiesSpawned, 0);
    EXPECT_EQ(manager->Rounds()._zombies.size(), 6u) << "the pool is filled 0.1 s in";
    EXPECT_EQ(ActiveZombies(), 0);
    Seconds(0.2);
    EXPECT_EQ(manager->State(), GameManagerScript::GameState::Fighting);
    // Quota 4, 6 free: m = clamp(3, 0, 3) = 3, so 1 or 2 zombies.
    EXPECT_GE(manager->Rounds()._currentZombiesSpawned, 1);
    EXPECT_LE(manager->Rounds()._currentZombiesSpawned, 2);
    // Right after the first batch nobody has died, so zombies sent, alive and active on the map
    // are the same number.
    EXPECT_EQ(ActiveZombies(), manager->Rounds()._currentZombiesSpawned);
    EXPECT_EQ(manager->Rounds()._currentLiveZombies, manager->Rounds()._currentZombiesSpawned);
}

TEST_F(Rounds, BatchSizesForQuotaSentAndFreePool) {
    Seconds(0.2);  // the pool is filled
    struct Case {
        int quota, spawned, busy;  // busy: pooled zombies already out, the rest free
        int minBatch, maxBatch;
    };
    // In these rows m is the quota less those sent less one, held between 0 and half the free
    // zombies, and the batch is drawn from 1 to m - 1, with 1 as the least. For quota 22 with 4
    // free: min(21, 2) = 2, so one zombie. For quota 4 with 2 sent: m = 1, still one zombie.
    const Case cases[] = {
        {4, 0, 0, 1, 2},   // round 1, 6 free: m = 3
        {8, 0, 0, 1, 2},   // m = min(7, 3) = 3
        {22, 0, 2, 1, 1},  // 4 free: m = 2, k from 1 to 1
        {4, 2, 0, 1, 1},   // two left to send: m = 1
        {4, 3, 0, 1, 1},   // one left: m = 0
        {22, 0, 5, 1, 1},  // exactly one free
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quota << " " << c.spawned << " " << c.busy);
        int seen[8] = {};
        for (int draw = 0; draw < 200; ++draw) {
            // Each draw starts from the same state. Live is 0 on purpose: with zombies alive about
            // half of the calls send nothing, and the lower limit would fail.
            Reset(c.quota, c.spawned, 0, c.busy);
            manager->SpawnZombies();
            const int batch = manager->Rounds()._currentZombiesSpawned - c.spawned;
            ASSERT_GE(batch, c.minBatch);
            ASSERT_LE(batch, c.maxBatch);
            ASSERT_EQ(ActiveZombies(), c.busy + batch);
            // The assertions above hold the batch to at most 2, well inside the array.
            ++seen[batch];
        }
        // Where two sizes are possible, an even draw gives about 100 of each in 200. The limit of
        // 20 is loose enough not to fail by chance, yet catches a size that is never drawn.
        for (int k = c.minBatch; k <= c.maxBatch; ++k)
            EXPECT_GT(seen[k], 20) << "batch " << k << " is drawn";
    }
    // The two reasons to send nothing at all: the quota is used up though the pool is free, and
    // the pool is out though the quota is not.
    Reset(4, 4, 0, 0);
    manager->SpawnZombies();
    EXPECT_EQ(ActiveZombies(), 0) << "the whole quota was sent";
    Reset(4, 0, 0, 6);
    manager->SpawnZombies();
    EXPECT_EQ(manager->Rounds()._currentZombiesSpawned, 0) << "no free zombie";
}

TEST_F(Rounds, WithZombiesAliveFiftyOneInAHundredReportsSendNothing) {
    Seconds(0.2);
    for (int live : {0, 3}) {
        int sentNothing = 0;
        const int trials = 2000;
        for (int i = 0; i < trials; ++i) {
            // Quota 22 with all six free leaves room for a batch, so a call that sends nothing can
            // only be the random refusal.
            Reset(22, 0, live, 0);
            manager->SpawnZombies();
            sentNothing += manager->Rounds()._currentZombiesSpawned == 0;
        }
        // With none alive there is no refusal, or a round could come to a halt. Otherwise the
        // share over 2000 trials scatters by about 0.011, so 0.035 allows some three standard
        // deviations.
        if (live == 0)
            EXPECT_EQ(sentNothing, 0);
        else
            EXPECT_NEAR(double(sentNothing) / trials, 0.51, 0.035);
    }
}

TEST_F(Rounds, KillReportsCountByKindAndTheLastOfTheQuotaEndsTheRound) {
    Seconds(5.2);
    manager->Rounds()._currentLiveZombies = 3;  // as if three were out
    const int spawned = manager->Rounds()._currentZombiesSpawned;
    manager->AddKill(true);
    manager->AddKill(false);
    manager->AddKill(false);
    EXPECT_EQ(manager->Tally()._killedZombiesByCarCount, 1);
    EXPECT_EQ(manager->Tally()._killedZombiesByWeaponsCount, 2);
    EXPECT_EQ(manager->Rounds()._currentRoundZombiesKilled, 3);
    // A report takes one from the live count and may send new zombies, which add to it. Three live
    // less three killed leaves just those sent meanwhile.
    const int sentMeanwhile = manager->Rounds()._currentZombiesSpawned - spawned;
    EXPECT_EQ(manager->Rounds()._currentLiveZombies, sentMeanwhile);
    const int before = manager->Rounds()._currentZombiesSpawned;
    // Reaching the quota goes to the tally and skips the spawn that a report may otherwise cause.
    manager->AddKill(false);  // the fourth of round 1's quota
    EXPECT_EQ(manager->Rounds()._currentZombiesSpawned, before) << "the round's end sends nothing";
    EXPECT_EQ(manager->State(), GameManagerScript::GameState::Tally);
}

TEST_F(Rounds, IsolatingAPanelHidesTheShownHudAndRestoringBringsItBack) {
    Object* canvas = engine.GetWorld().Find("Canvas");
    Object* ammo = canvas->Find("AmmoBars");
    Object* health = canvas->Find("HealthBars");
    // The test needs one element hidden beforehand, to tell a restore of the recorded state from
    // one that shows the whole canvas.
    ASSERT_FALSE(ammo->ActiveSelf());
    manager->IsolatePanel(canvas->Find("RoundEnd Panel"));
    EXPECT_FALSE(health->ActiveSelf());
    EXPECT_FALSE(ammo->ActiveSelf());
    // One entry for each child of the canvas, in child order, true where the isolation hid
    // something that was shown.
    ASSERT_EQ(manager->HiddenByPanel().size(), canvas->ChildCount());
    for (size_t i = 0; i < canvas->ChildCount(); ++i)
        if (canvas->Child(i) == ammo || canvas->Child(i)->Name() == "RoundEnd Panel") {
            EXPECT_FALSE(manager->HiddenByPanel()[i]) << "not shown, so not recorded";
        }
    manager->RestoreCanvas();
    EXPECT_TRUE(health->ActiveSelf());
    EXPECT_FALSE(ammo->ActiveSelf()) << "what was hidden before stays hidden";
    // Restoring does not clear the record, so a second restore switches the recorded entries on
    // again even if they were hidden by other means since.
    health->SetActive(false);
    manager->RestoreCanvas();
    EXPECT_TRUE(health->ActiveSelf()) << "a later restore shows the same entries again";
}

TEST_F(Rounds, LabelsAndVehicleAreSetUp) {
    Object* canvas = engine.GetWorld().Find("Canvas");
    for (const char* path :
         {"RoundEnd Panel/Continue Button/Text", "Pause Section/Pause Window/Exit Button/Text",
          "Ads Panel/Header/EndGame Text", "Ads Panel/To Menu Button/Text",
          "Ads Panel/Watch Button/Text", "HealthBars/Label", "AmmoBars/Label",
          "VehicleFuelBars/Label", "Shift/Text", "Brake/Text"})
        EXPECT_EQ(canvas->Find(path)->GetComponent<Text>()->GetText(),
                  LocalizationManager::MissingText())
            << path << ": the scene has no table, so every label shows the fallback";
    const VehicleController* vehicle = player->_vehicleController.Get();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->GetObject().Parent(), engine.GetWorld().Find("Level/Car Origin"));
    const VehicleController* model = Template();
    EXPECT_FLOAT_EQ(vehicle->_maxEnginePower, model->_maxEnginePower)
        << "a fresh store: the template's values";
    EXPECT_FLOAT_EQ(vehicle->FuelCapacity(), model->_fuelCapacity);
    EXPECT_FLOAT_EQ(vehicle->FuelAmount(), model->_fuelAmount);
    // Panels animate while the game is frozen at a time scale of 0, so tweens have to run on real
    // time by default.
    EXPECT_TRUE(engine.Tweens().DefaultIgnoreTimeScale());
}

TEST_F(Rounds, UpgradeLevelsRaiseTheVehicleFromItsTemplate) {
    // The levels bought in the garage, then the set-up run again with them. Values edited by
    // hand read clamped to the levels there are, and an unknown vehicle id as the first one.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Each level adds 0.4, up to level 5: speed 1 gives 1.4, fuel 2 gives 1.8, and 5 gives 3.0.
    // Fuel 6 and the largest int also give 3.0, while negative values count as level 0. Cars 99
    // and -1 read the levels of car 0.
    const struct {
        int32_t usedCar, speed, fuel;
        float powerTimes, fuelTimes;
    } cases[] = {
        {0, 5, 2, 3.0f, 1.8f},  {0, -100, kMax, 1.0f, 3.0f}, {0, kMax, kMin, 3.0f, 1.0f},
        {99, 1, 6, 1.4f, 3.0f}, {-1, 0, 0, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "car " << c.usedCar << " speed " << c.speed << " fuel " << c.fuel);
        store.Write(ProgressKeys::kUsedCarID, c.usedCar);
        store.Write(ProgressKeys::CarSpeed(0), c.speed);
        store.Write(ProgressKeys::CarFuel(0), c.fuel);
        // Cleared so that the vehicle found below must come from this run of the set-up and not
        // from the row before.
        player->_vehicleController = nullptr;
        manager->StartSettings();
        const VehicleController* vehicle = player->_vehicleController.Get();
        ASSERT_NE(vehicle, nullptr);
        const VehicleController* model = Template();
        // A relative tolerance, since power and fuel differ in size and the multiplied values
        // carry float rounding.
        const auto near = [](float a, float b) { return std::abs(a - b) <= 1e-5f * std::abs(b); };
        EXPECT_PRED2(near, vehicle->_maxEnginePower, model->_maxEnginePower * c.powerTimes);
        EXPECT_PRED2(near, vehicle->FuelCapacity(), model->_fuelCapacity * c.fuelTimes);
        EXPECT_PRED2(near, vehicle->FuelAmount(), model->_fuelAmount * c.fuelTimes);
    }
}

TEST_F(Faults, ScarceSpawnableGroundIsFoundWithinTheBound) {
    HordeSceneOptions options;
    // The ground itself is no longer a place to spawn on. What remains is the small patch, which
    // most random points miss.
    options._groundTag = "Untagged";
    options._spawnablePatch = true;
    Load(options);
    Seconds(0.2);
    ASSERT_FALSE(manager->Rounds().FallbackSpawnPoints().empty());
    // The fallback points are collected early, before the first batch is due, and each must lie on
    // tagged ground when probed again.
    for (const Vec3& p : manager->Rounds().FallbackSpawnPoints())
        EXPECT_EQ(manager->Rounds().GetRaycastTag(p), "Spawnable");
    Seconds(5);
    ASSERT_GE(manager->Rounds()._currentZombiesSpawned, 1) << "sent although most draws miss";
    const ZombieControllerScript* zombie = SentZombie();
    ASSERT_NE(zombie, nullptr);
    const Vec3 at = zombie->GetObject().Parent()->GetTransform().Position();
    // The patch is centred on x = 8, z = 0 and reaches 1 to each side; the 0.01 is for rounding.
    EXPECT_LE(std::abs(at.x - 8), 1.01f);
    EXPECT_LE(std::abs(at.z), 1.01f);
}

TEST_F(Faults, NoSpawnableGroundLogsOneErrorAndSendsNothing) {
    HordeSceneOptions options;
    options._groundTag = "Untagged";
    // The log is shared beyond this test, so it is emptied before the load to count this map's
    // errors alone, and again at the end to leave none behind.
    Log::ClearErrors();
    Load(options);
    Seconds(5.5);
    EXPECT_EQ(manager->Rounds()._currentZombiesSpawned, 0);
    EXPECT_EQ(ActiveZombies(), 0);
    // The error is reported once for the map, not again when the first batch falls due at 5 s.
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("Spawnable"), std::string::npos) << Log::Errors()[0];
    Log::ClearErrors();
}

TEST_F(Faults, ARoundWhoseWholePoolLiesDeadSendsAgainWhenABodyReturns) {
    HordeSceneOptions options;
    options._poolSize = 2;
    Load(options);
    Seconds(5.2);
    ASSERT_EQ(manager->Rounds()._currentZombiesSpawned, 1) << "2 free: m = 1, a single zombie";
    // The dead zombie's object stays active while the body lies there, so its place in the pool is
    // still taken and just one free zombie is left to send.
    SentZombie()->TakeDamage(Hit{._damage = 1000});
    ASSERT_EQ(manager->Rounds()._currentZombiesSpawned, 2)
        << "none alive: the kill sends the last free one";
    // Keeps the two deaths half a second apart, so that their bodies return at different times.
    Seconds(0.5);
    SentZombie()->TakeDamage(Hit{._damage = 1000});
    EXPECT_EQ(manager->Rounds()._currentLiveZombies, 0);
    EXPECT_EQ(ActiveZombies(), 2) << "both still lie dead";
    EXPECT_EQ(manager->Rounds()._currentZombiesSpawned, 2);
    // The first body sinks 3 + 5 s after its death and frees its pool slot.
    Seconds(7.8);
    EXPECT_EQ(manager->Rounds().Counts()._returned, 1);
    // With no zombie left alive there is no kill report to send the next one, so the returning
    // body itself has to trigger the spawn. Without that the round would stop at 2 of its quota of
    // 4.
    EXPECT_EQ(manager->Rounds()._currentZombiesSpawned, 3) << "the round goes on";
    EXPECT_EQ(manager->Rounds()._currentLiveZombies, 1);
}
