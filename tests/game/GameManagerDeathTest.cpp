// The player's health and death, the pause window, and the death panel with its continue bought
// by a rewarded advert: blows and healing, the offer's countdown, each advert result, the exits.
#include <memory>
#include <set>
#include <string>

#include "HordeScene.h"
#include "localization/LocalizationManager.h"
#include "platform/ads/Ads.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "progress/ProgressKeys.h"

using namespace hh;
using hh::test::HordeSceneOptions;
using hh::test::HordeSceneText;
using hh::test::HordeTest;
using State = GameManagerScript::GameState;

namespace {

// Shared by the text table and the "failed" row of EachAdvertResult, so both compare the same
// string.
constexpr const char* kFailedText = "No video right now";

// canvas, camera and the inherited manager and player point into the scene now loaded. A scene
// load leaves them stale, so Refresh has to run after a load before a test touches them again.
struct Death : HordeTest {
    std::unique_ptr<AdsService> ads;
    Object* canvas = nullptr;
    Object* camera = nullptr;
    // Set by the first Start. Later calls in the same test skip the scene loader and the text
    // table and just load the horde scene again.
    bool loaded = false;

    // The horde map as a scene of its own name, so Replay can load it again, with a short text
    // table and this advert provider. Called again, it starts a fresh game.
    void Start(std::unique_ptr<AdProvider> provider =
                   std::make_unique<FixedAnswerAdProvider>(std::nullopt)) {
        // The assignment below would build the new service before destroying the old one, so the
        // old one is dropped here first.
        ads.reset();  // one advert server an engine
        ads = std::make_unique<AdsService>(engine, std::move(provider));
        if (!loaded) {
            loaded = true;
            Load();
            // The text is copied into the loader, which outlives this call: Replay asks it for
            // "horde" long after Start has returned.
            const std::string text = HordeSceneText(HordeSceneOptions{}).dump();
            engine.SetSceneLoader([text](Engine& e, const std::string& name) {
                if (name == "Main Menu")  // where the exits lead; the menu is not under test
                    return SceneLoader::LoadSceneText(e, R"({"objects": []})", name);
                return name == "horde" && SceneLoader::LoadSceneText(e, text, name);
            });
            // Made before the horde scene loads and once a test. EachAdvertResult reads these
            // texts after four Starts, so the table has to outlast the scene loads.
            auto* table =
                engine.GetWorld().CreateObject("Texts")->AddComponent<LocalizationManager>();
            table->localizedText = {{"WatchAdsToContinue", "Watch to continue"},
                                    {"FailedToLoadAds", kFailedText}};
        }
        // A former pass may have ended frozen at 0, as the unrevived rows of EachAdvertResult do.
        // The waits of the new game need running time.
        engine.GetTime().SetTimeScale(1);
        ASSERT_TRUE(engine.LoadSceneNow("horde"));
        Refresh();
        Frames(1);  // every start hook has run
    }
    // Finds the scene's objects again and gives the player a new camera object. Start calls it,
    // and so must a test that replays.
    void Refresh() {
        manager = GameManagerScript::Instance(engine);
        ASSERT_NE(manager, nullptr);
        World& world = engine.GetWorld();
        player = world.Find("Player Root/Player")->GetComponent<PlayerControllerScript>();
        canvas = world.Find("Canvas");
        // The map's follow camera is not part of the horde map; the shake needs an object.
        camera = world.CreateObject("Shaken Camera");
        // The tests measure a blow's shake by reading the position of this object.
        player->_cameraObject = camera;
    }
    void TearDown() override {
        HordeTest::TearDown();
        ads.reset();
    }

    // The path is relative to the canvas and has to exist, since Shown and Get use the result
    // without a null check.
    Object* Find(const char* path) const { return canvas->Find(path); }
    // Asks for the whole chain of parents: the timer of a hidden Ads Panel counts as not shown,
    // whatever its own switch says.
    bool Shown(const char* path) const { return Find(path)->ActiveInHierarchy(); }
    template <class T>
    T* Get(const char* path) const {
        return Find(path)->GetComponent<T>();
    }
    // Looks at the components on the player's own object and leaves out those of its children.
    // Disabled colliders are not counted.
    int EnabledColliders() const {
        int enabled = 0;
        for (const auto& c : player->GetObject().Components())
            if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->Enabled())
                ++enabled;
        return enabled;
    }
    float Gauge() const { return Get<Image>("HealthBars/Bar 1")->FillAmount(); }
    State GameState() const { return manager->State(); }
    float TimeScale() { return engine.GetTime().TimeScale(); }
    // The names of the canvas's direct children whose own switch is on. As a set it compares
    // without regard to order, so a test can match the whole HUD in one line.
    std::set<std::string> ShownHud() const {
        std::set<std::string> shown;
        for (size_t i = 0; i < canvas->ChildCount(); ++i)
            if (canvas->Child(i)->ActiveSelf())
                shown.insert(canvas->Child(i)->Name());
        return shown;
    }
    // A key tapped as a person does: down for one frame, then up.
    void Key(const char* key) {
        // The two frames run at the end cover both lines of the script, so the key is up again
        // when this returns and the next Key starts from a released one.
        InputScript script;
        std::string error;
        const std::string text = std::string("0 key ") + key + " down\n1 key " + key + " up\n";
        ASSERT_TRUE(InputScript::Parse(text, "keys", script, error)) << error;
        input.Replay(std::move(script));
        Frames(2);
    }
    // The damage exceeds the health whatever it is: 1100 for a full 100. Within the 2 s of
    // immortality after a revive it has no effect, so tests wait that out first.
    void Kill() { player->TakeDamage(player->_health + 1000); }
    // Dies and waits for the offer (1 s of game time).
    void DieIntoTheOffer() {
        Kill();
        // The offer opens 1 s after the death, and the extra 0.05 s makes sure that moment has
        // passed. Little of the offer's own countdown is used up by it.
        Seconds(1.05);
        ASSERT_EQ(GameState(), State::Offering);
    }
    // Steps frame by frame so that it stops right where the state turns to Over. The bound of 480
    // frames is far above the 3.5 s offer and turns a stuck countdown into a failed assertion
    // instead of an endless loop.
    void RunOutTheOffer() {
        for (int i = 0; i < 60 * 8 && GameState() != State::Over; ++i)
            Frames(1);
        ASSERT_EQ(GameState(), State::Over);
    }
    bool ExitsShown() const {
        return Shown("Ads Panel/Replay Button") && Shown("Ads Panel/To Menu Button");
    }
    // The cast is unchecked, so this may be called only after a Start that was given a
    // HouseAdvertProvider.
    HouseAdvertProvider& House() const {
        return static_cast<HouseAdvertProvider&>(ads->Provider());
    }
};

}  // namespace

TEST_F(Death, BlowsLowerTheGaugeAndOnlyTheFirstKillingBlowStartsADeath) {
    Start();
    // From 100 health, blows of 30 leave 70, 40 and 10, and the gauge shows health / 100. The
    // comparison is near because these fractions are not exact in a float.
    for (float expected : {0.7f, 0.4f, 0.1f}) {
        player->TakeDamage(30);
        EXPECT_NEAR(Gauge(), expected, 1e-5f);
    }
    // 10 health is left, so this blow overshoots by 90 and the result has to be held at 0.
    player->TakeDamage(100);
    EXPECT_EQ(player->_health, 0) << "never below 0";
    EXPECT_EQ(Gauge(), 0);
    EXPECT_EQ(player->_deaths, 1);
    EXPECT_EQ(GameState(), State::Dying);
    Object* root = player->GetObject().Parent();
    EXPECT_EQ(root->GetComponentInChildren<RagdollController>(true)->State(), RagdollState::Dead);
    EXPECT_TRUE(player->GetObject().GetComponent<PhysicsBody>()->IsKinematic());
    EXPECT_EQ(EnabledColliders(), 0) << "the body no longer collides";

    // A second blow in the same frame, and the death step reached twice, start nothing more:
    // a second procedure would be a later death, with no offer at all.
    Frames(15);
    // Read 15 frames after the killing blow, so that its own shake is over. The position is
    // compared exactly below, and a leftover shake would look like a new one.
    const Vec3 still = camera->GetTransform().Position();
    player->TakeDamage(100);
    manager->EndGame();
    EXPECT_EQ(player->_deaths, 1);
    EXPECT_FALSE(Shown("Ads Panel"));
    Frames(1);
    EXPECT_EQ(camera->GetTransform().Position(), still) << "a blow on the dead does not shake";
    Seconds(1);
    EXPECT_EQ(GameState(), State::Offering) << "one death, one offer";
    EXPECT_TRUE(Shown("Ads Panel/Timer"));
}

TEST_F(Death, BloodOnFootOnlyAndTheCameraShakesEitherWay) {
    Start();
    Object* blood = engine.GetWorld().Find("Player Root/BloodHit");
    // InteractWithAuto is a toggle, so the order matters: the first pass gets in and the second
    // gets out again. Both passes run in the same game, which is why the damage adds up.
    for (bool driving : {true, false}) {
        SCOPED_TRACE(driving ? "driving" : "on foot");
        player->InteractWithAuto();
        ASSERT_EQ(player->_isInVehicle, driving);
        Seconds(0.5);  // the last effect and shake are over
        const Vec3 rest = camera->GetTransform().Position();
        player->TakeDamage(10);
        EXPECT_EQ(blood->GetComponent<ParticleEffect>()->IsPlaying(), !driving);
        EXPECT_EQ(blood->GetComponent<SoundSource>()->IsPlaying(), !driving);
        // The shake is sampled while it runs, 3 frames after the blow. A further 0.3 s later the
        // camera must be back where it rested.
        Frames(3);
        EXPECT_GT(glm::distance(camera->GetTransform().Position(), rest), 1e-4f);
        Seconds(0.3);
        EXPECT_LT(glm::distance(camera->GetTransform().Position(), rest), 1e-4f);
    }
    // 100 - 10 - 10: the blow taken at the wheel costs health just like the one on foot, though it
    // shows no blood.
    EXPECT_EQ(player->_health, 80);
}

TEST_F(Death, AKillingHitAtTheWheelPutsThePlayerBesideTheVehicleAndARevivesOnFoot) {
    Start();
    // The count from before the ride, compared again after the revive. It has to be above 0, or a
    // body left without colliders would pass that comparison.
    const int colliders = EnabledColliders();
    ASSERT_GT(colliders, 0);
    player->InteractWithAuto();
    ASSERT_TRUE(player->_isInVehicle);
    // Taken before the kill, because the death puts the player out and the vehicle has to be
    // examined afterwards.
    VehicleController* vehicle = player->_vehicleController.Get();
    Kill();
    EXPECT_FALSE(player->_isInVehicle);
    EXPECT_FALSE(vehicle->IsActive());
    // The lower limit rules out a body left inside the vehicle, the upper one a body thrown far
    // across the map.
    const float apart =
        glm::distance(player->GetTransform().Position(), vehicle->GetTransform().Position());
    EXPECT_GT(apart, 1.0f) << "beside it, not in it";
    EXPECT_LT(apart, 6.0f);
    Object* root = player->GetObject().Parent();
    auto* ragdoll = root->GetComponentInChildren<RagdollController>(true);
    EXPECT_EQ(ragdoll->State(), RagdollState::Dead);

    DieIntoTheOffer();  // already dead: this only waits for the offer
    // The result is handed straight to the manager, so the revive is tested without showing an
    // advert.
    manager->HandleShowResult(AdResult::Finished);
    EXPECT_FALSE(player->_isInVehicle);
    EXPECT_EQ(ragdoll->State(), RagdollState::Alive);
    EXPECT_EQ(ragdoll->Mode(), RagdollMode::Disabled);
    EXPECT_FALSE(player->GetObject().GetComponent<PhysicsBody>()->IsKinematic());
    EXPECT_EQ(EnabledColliders(), colliders);
    EXPECT_EQ(player->_revives, 1);
}

TEST_F(Death, HealingStopsAtTheMaximumAndNeverReachesTheDead) {
    Start();
    struct Case {
        float health, points, after;
    };
    // 80 + 50 would be 130 and is cut to 100; 30 + 20 stays under the cap at 50; 0 + 50 stays 0,
    // because healing is no revive.
    for (const Case& c : {Case{80, 50, 100}, Case{30, 20, 50}, Case{0, 50, 0}}) {
        player->_health = c.health;
        player->TakeBuff(c.points);
        EXPECT_EQ(player->_health, c.after) << c.health << " + " << c.points;
        // The third case sets health to 0 by hand, not by a blow, so the gauge was not told of it
        // and is left out.
        if (c.health > 0) {
            EXPECT_NEAR(Gauge(), c.after / 100, 1e-5f);
        }
    }
}

// Both ways into Revive are compared: through the advert result after a death, and called directly
// on a player with 60 health left. Each pass starts a new game, so no immortality carries over.
TEST_F(Death, AReviveGivesTwoSecondsOfImmortalityToTheDeadAndTheLiving) {
    for (bool dead : {true, false}) {
        SCOPED_TRACE(dead ? "revived from death" : "revived alive");
        Start();
        if (dead) {
            DieIntoTheOffer();
            manager->HandleShowResult(AdResult::Finished);  // revives, unfreezes the game
        } else {
            player->TakeDamage(40);
            player->Revive();
        }
        EXPECT_EQ(player->_health, 100);
        EXPECT_EQ(Gauge(), 1);
        EXPECT_EQ(TimeScale(), 1);
        // 1.9 s and then 0.2 s more put one blow on each side of the 2 s limit. The clock runs on
        // game time, hence the check of the time scale before it.
        Seconds(1.9);
        player->TakeDamage(30);
        EXPECT_EQ(player->_health, 100) << "immortal for 2 s";
        Seconds(0.2);
        player->TakeDamage(30);
        // 100 - 30 = 70. The blow taken while immortal is dropped, not put off, or this would read
        // 40.
        EXPECT_EQ(player->_health, 70) << "hits count again";
    }
}

TEST_F(Death, PauseHidesExactlyTheShownHudAndResumeShowsExactlyItAgain) {
    Start();
    // A resume that merely switched on the whole canvas would bring this joystick back and fail
    // the comparison with the set recorded below.
    Find("Joystick 2")->SetActive(false);  // a HUD unlike the one the map starts with
    const std::set<std::string> before = ShownHud();
    const State playing = GameState();
    Key("Return");  // nothing shown takes it while playing
    EXPECT_EQ(GameState(), playing);

    // Escape closes the window it opened, and Return works from inside it. The second pass also
    // shows that a pause after a resume records and restores the HUD anew.
    for (const char* resume : {"Escape", "Return"}) {
        SCOPED_TRACE(resume);
        Key("Escape");
        EXPECT_EQ(GameState(), State::Paused);
        EXPECT_EQ(TimeScale(), 0);
        // Pause Section itself stays on because it holds both the window and the pause button.
        // Those two swap inside it.
        EXPECT_EQ(ShownHud(), std::set<std::string>{"Pause Section"});
        EXPECT_TRUE(Shown("Pause Section/Pause Window"));
        EXPECT_FALSE(Shown("Pause Section/Pause Button"));
        Key(resume);
        EXPECT_EQ(GameState(), playing);
        EXPECT_EQ(TimeScale(), 1);
        EXPECT_EQ(ShownHud(), before);
        EXPECT_FALSE(Shown("Pause Section/Pause Window"));
        EXPECT_TRUE(Shown("Pause Section/Pause Button"));
    }
}

TEST_F(Death, WhilePausedGameWaitsStandStillAndPanelAnimationsGoOn) {
    Start();
    ASSERT_EQ(GameState(), State::Announcing);  // the round's zombies come 5 s in
    Image* header = Get<Image>("Pause Section/Pause Window/Header");
    // Started before the pause and far from done when it begins, so it can reach 0.25 only if
    // panel animations ignore the time scale.
    UiTweens::Fade(*header, 0.25f, 1);
    manager->SwitchPause();
    const double pausedAt = GameTime();
    // Twice the 5 s the round waits. A wait that ran on real time would have sent zombies by now.
    Seconds(10);
    EXPECT_NEAR(header->Alpha(), 0.25f, 1e-4f) << "the panel animation ran on";
    EXPECT_EQ(GameTime(), pausedAt);
    EXPECT_EQ(GameState(), State::Paused);
    EXPECT_EQ(manager->Rounds()._currentZombiesSpawned, 0) << "the round's wait stood still";
    manager->SwitchPause();
    // Barely any of the 5 s had passed before the pause, so nearly the whole wait is still to come
    // after the resume.
    Seconds(5.5);
    EXPECT_GT(manager->Rounds()._currentZombiesSpawned, 0);
}

TEST_F(Death, LosingTheWindowFocusPausesPlayButNotTheDeathPanel) {
    Start();
    input.Feed(InputEvent::FocusGone());
    Frames(1);
    EXPECT_EQ(GameState(), State::Paused);
    // Resumes first: the second between the death and the offer is game time and would not pass in
    // a paused game.
    manager->SwitchPause();
    DieIntoTheOffer();
    input.Feed(InputEvent::FocusGone());
    Frames(1);
    EXPECT_EQ(GameState(), State::Offering) << "no pause button to press behind the panel";
}

TEST_F(Death, TheFirstDeathFreezesTheGameForAThreeAndAHalfSecondOffer) {
    Start();
    Kill();
    // 0.95 s and then four frames lie on either side of the 1 s mark.
    Seconds(0.95);
    EXPECT_EQ(GameState(), State::Dying) << "a second of game time while the body falls";
    EXPECT_FALSE(Shown("Ads Panel"));
    EXPECT_EQ(TimeScale(), 1);
    Frames(4);
    ASSERT_EQ(GameState(), State::Offering);
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_EQ(ShownHud(), std::set<std::string>{"Ads Panel"}) << "the HUD and pause button hide";
    EXPECT_TRUE(Get<Button>("Ads Panel/Watch Button")->Interactable());
    EXPECT_FALSE(Shown("Ads Panel/Replay Button"));
    // From here game time must not move, while the offer and the exits go on counting in real
    // time. The value is compared exactly at the end.
    const double frozenAt = GameTime();
    // Half of the 3.5 s, so the timer image is half full. The tolerance of 0.03 is about 0.1 s of
    // countdown.
    Seconds(1.75);
    EXPECT_NEAR(Get<Image>("Ads Panel/Timer")->FillAmount(), 0.5f, 0.03f);
    // 1.75 + 1.7 = 3.45 s, just inside the offer; the six frames after it cross 3.5 s.
    Seconds(1.7);
    EXPECT_EQ(GameState(), State::Offering);
    Frames(6);
    EXPECT_FALSE(Get<Button>("Ads Panel/Watch Button")->Interactable());
    EXPECT_EQ(Get<Image>("Ads Panel/Timer")->FillAmount(), 0);
    // 0.9 s and then 0.2 s more enclose the 1 s between the offer's end and the exits.
    Seconds(0.9);
    EXPECT_FALSE(ExitsShown()) << "the exits come 1 s after the offer";
    Seconds(0.2);
    EXPECT_TRUE(ExitsShown());
    EXPECT_EQ(GameState(), State::Over);
    // Lets the panel's resize and the fades run out, because the size and the alphas below are
    // final values.
    Seconds(0.6);
    EXPECT_EQ(Get<RectTransform>("Ads Panel")->_sizeDelta, Vec2(550, 330));
    EXPECT_FLOAT_EQ(Get<Text>("Ads Panel/Header/EndGame Text")->Alpha(), 1);
    EXPECT_FLOAT_EQ(Get<Text>("Ads Panel/Header/Ads Text")->Alpha(), 0);
    EXPECT_FLOAT_EQ(Get<Image>("Ads Panel/Watch Button")->Alpha(), 0);
    EXPECT_FLOAT_EQ(Get<Image>("Ads Panel/Replay Button")->Alpha(), 1);
    EXPECT_FLOAT_EQ(Get<Text>("Ads Panel/To Menu Button/Text")->Alpha(), 1);
    EXPECT_EQ(TimeScale(), 0) << "the game stays frozen";
    EXPECT_EQ(GameTime(), frozenAt);
}

TEST_F(Death, EachAdvertResult) {
    struct Case {
        const char* mode;
        bool revived;
        const char* offerText;
    };
    // Only "finished" revives. "failed" is the one result that replaces the offer's text; "none"
    // and "skipped" leave it as it was.
    const Case cases[] = {{"none", false, "Watch to continue"},
                          {"failed", false, kFailedText},
                          {"skipped", false, "Watch to continue"},
                          {"finished", true, "Watch to continue"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Start(MakeAdProvider(c.mode));
        DieIntoTheOffer();
        // One second into an offer of 3.5 s, so there is a countdown left to go on after the
        // results that do not revive.
        Seconds(1);
        Key("Return");  // Watch
        Frames(1);
        // Start made a new service for this row, so the counts begin at 0. "failed" counts as
        // shown; with "none" nothing is.
        EXPECT_EQ(ads->GetCounts()._shown, std::string(c.mode) == "none" ? 0u : 1u);
        EXPECT_EQ(player->_revives, c.revived ? 1 : 0);
        EXPECT_EQ(Get<Text>("Ads Panel/Header/Ads Text")->GetText(), c.offerText);
        if (c.revived) {
            // The player died during the round's opening wait, yet the revive leads to Fighting
            // and not back to Announcing.
            EXPECT_EQ(GameState(), State::Fighting);
            EXPECT_EQ(TimeScale(), 1);
            EXPECT_FALSE(Shown("Ads Panel"));
            EXPECT_TRUE(Shown("HealthBars")) << "the canvas is back";
            EXPECT_TRUE(Shown("Pause Section/Pause Button"));
        } else {
            EXPECT_EQ(GameState(), State::Offering) << "the countdown goes on";
            RunOutTheOffer();
            Seconds(1.1);
            EXPECT_TRUE(ExitsShown());
            EXPECT_EQ(player->_revives, 0);
        }
    }
}

TEST_F(Death, AHouseAdvertFinishedAfterTheOfferRanOutStillRevives) {
    // The card stays for 6 s and the offer for 3.5 s, so the result arrives when the state is
    // already Over and the exits are up.
    Start(std::make_unique<HouseAdvertProvider>(6.0f));
    DieIntoTheOffer();
    Key("Return");
    ASSERT_NE(House().Card(), nullptr);
    RunOutTheOffer();
    // About 4.6 s after the card came up: the exits are shown, and the card still covers them for
    // over a second.
    Seconds(1.1);
    ASSERT_TRUE(ExitsShown());
    // R and M would each load a scene, so one unchanged count proves that neither key got through.
    const int loads = engine.SceneLoadCount();
    Key("R");  // the card covers the exits: a key reaches no more than a tap would
    Key("M");
    EXPECT_EQ(engine.SceneLoadCount(), loads);
    // Bounded at 180 frames, more than what is left of the card's 6 s. If the card stayed, the
    // counts below would fail.
    for (int i = 0; i < 60 * 3 && House().Card(); ++i)
        Frames(1);
    Frames(1);
    EXPECT_EQ(ads->GetCounts()._finished, 1u);
    EXPECT_EQ(player->_revives, 1);
    EXPECT_EQ(GameState(), State::Fighting);
    EXPECT_FALSE(Shown("Ads Panel"));
    EXPECT_EQ(TimeScale(), 1);
}

TEST_F(Death, ALaterDeathShowsTheExitsAfterOneSecondWhileTheGameRunsOn) {
    Start(MakeAdProvider("finished"));
    DieIntoTheOffer();
    Key("Return");
    // The game's one continue is now spent, which is what makes the next death a later one.
    ASSERT_EQ(player->_revives, 1);
    Seconds(2.1);  // past the immortality
    const double before = GameTime();
    Kill();
    EXPECT_EQ(GameState(), State::Over) << "no second offer";
    EXPECT_TRUE(Shown("Ads Panel"));
    EXPECT_FALSE(Shown("Ads Panel/Timer"));
    EXPECT_FALSE(Get<Button>("Ads Panel/Watch Button")->Interactable());
    EXPECT_EQ(Get<Text>("Ads Panel/Header/Ads Text")->Alpha(), 0);
    EXPECT_TRUE(Shown("HealthBars")) << "the HUD stays";
    // The exits wait 1 s here too, but on a running game: the state is Over from the blow itself,
    // with no Dying or Offering before it.
    Seconds(0.9);
    EXPECT_FALSE(ExitsShown());
    Key("Return");  // Watch is out of reach now
    // The 1 is the advert that bought the first continue.
    EXPECT_EQ(ads->GetCounts()._shown, 1u);
    Seconds(0.2);
    EXPECT_TRUE(ExitsShown());
    EXPECT_EQ(TimeScale(), 1);
    // Unlike the first death, which freezes the game for its offer, game time has moved on by more
    // than the 1 s wait.
    EXPECT_GT(GameTime() - before, 1.0);

    // Replay gives a fresh game with its own continue.
    Key("R");
    // R has loaded the scene again, so manager and player still point at the old one until this
    // call.
    Refresh();
    EXPECT_EQ(player->_health, 100);
    EXPECT_EQ(manager->Rounds()._currentRound, 1);
    DieIntoTheOffer();
    EXPECT_TRUE(Get<Button>("Ads Panel/Watch Button")->Interactable());
}

TEST_F(Death, TheContinueEndsARoundWhoseQuotaWasReachedWhileThePlayerLayDead) {
    Start(MakeAdProvider("finished"));
    Seconds(5.5);  // the round is on
    Kill();
    // Fills the quota while the state is Dying. Each report adds one kill, so the loop ends; the
    // round's end has to be held back until the player is up again.
    while (manager->Rounds()._currentRoundZombiesKilled < manager->Rounds()._zombieToKillCount)
        manager->AddKill(false);
    Seconds(1.05);
    EXPECT_EQ(GameState(), State::Offering) << "no tally over the dead";
    Key("Return");
    // The revive finds the quota already met and goes to the tally instead of Fighting.
    EXPECT_EQ(GameState(), State::Tally);
    Seconds(3);
    EXPECT_TRUE(Shown("RoundEnd Panel"));
}

TEST_F(Death, AnAdvertResultAfterItsSceneIsGoneIsDropped) {
    Start(std::make_unique<HouseAdvertProvider>(1.0f));
    DieIntoTheOffer();
    Key("Return");
    ASSERT_NE(House().Card(), nullptr);
    // Called directly, because the card covers the Replay button and would keep the R key from
    // reaching it.
    manager->Replay();  // the scene goes while the advert shows
    Frames(1);
    Refresh();
    // Twice the advert's length, so a card that had survived the load would have finished by now.
    // The new game is still within its 5 s opening wait, hence Announcing.
    Seconds(2);
    EXPECT_EQ(ads->GetCounts()._finished, 0u);
    EXPECT_EQ(player->_revives, 0);
    EXPECT_EQ(GameState(), State::Announcing);
    EXPECT_EQ(House().Card(), nullptr);
}

TEST_F(Death, ThePauseWindowsExitAndTheDeathPanelsToMenuBankNothing) {
    for (bool fromPause : {true, false}) {
        SCOPED_TRACE(fromPause ? "pause window's Exit" : "death panel's To Menu");
        Start();
        // Set by hand and not zero, so an exit that banked the tally would leave money or spares
        // in the store.
        manager->Tally()._killedZombiesByWeaponsCount = 7;
        manager->Tally()._killedZombiesByCarCount = 4;
        if (fromPause) {
            Key("Escape");
        } else {
            DieIntoTheOffer();
            RunOutTheOffer();
            Seconds(1.1);
        }
        Key("M");
        EXPECT_EQ(engine.ActiveSceneName(), "Main Menu");
        // Both ways out start from a time scale of 0, the pause's or the offer's, and the menu has
        // to run at normal speed.
        EXPECT_EQ(TimeScale(), 1);
        EXPECT_EQ(store.Read(ProgressKeys::kMoney), 0);
        EXPECT_EQ(store.Read(ProgressKeys::kSpares), 0);
    }
}

// What leaving costs is said where the player decides: the pause window names the money Run
// Away gives up, and the death panel sums up the game beside its exits.
TEST_F(Death, ThePauseWindowAndTheDeathPanelSayWhatTheGameEarned) {
    Start();
    // Two weapon kills and one by car. Three stay below round 1's quota of 4, so the round does
    // not end under the test.
    manager->AddKill(false);
    manager->AddKill(false);
    manager->AddKill(true);
    manager->SwitchPause();
    EXPECT_EQ(Get<Text>("Pause Section/Pause Window/Forfeit/Amount")->GetText(), "15");
    EXPECT_TRUE(Shown("Pause Section/Pause Window/Settings Button"));
    manager->SwitchPause();
    EXPECT_FALSE(Shown("Ads Panel/Summary"));
    DieIntoTheOffer();
    EXPECT_FALSE(Shown("Ads Panel/Summary")) << "the offer has the panel's middle";
    RunOutTheOffer();
    // The summary comes as soon as the offer is over, without waiting the further second that the
    // exits take.
    ASSERT_TRUE(Shown("Ads Panel/Summary"));
    // The round being played counts, though its quota was not reached.
    EXPECT_EQ(Get<Text>("Ads Panel/Summary/Rounds/Value")->GetText(), "1");
    EXPECT_EQ(Get<Text>("Ads Panel/Summary/Kills/Value")->GetText(), "3");
    EXPECT_EQ(Get<Text>("Ads Panel/Summary/Money/Value")->GetText(), "15");
    // The panel's header band is no wider than the panel.
    Seconds(1.2);
    const RectTransform* panel = Get<RectTransform>("Ads Panel");
    const RectTransform* header = Get<RectTransform>("Ads Panel/Header");
    EXPECT_LE(header->RectSize().x, panel->RectSize().x + 0.01f);
}
