// The round-end tally: the frozen game, the count-ups from the last tally's totals, the tap that
// skips to the total, the payout and what To Menu banks.
#include <vector>

#include "HordeScene.h"
#include "platform/input/InputScript.h"
#include "progress/ProgressKeys.h"

using namespace hh;
using hh::test::HordeTest;

namespace {
// Runs a loaded map to the end of a round and reads the tally from the panel's own texts, so the
// checks see what the player would see. SetUp leaves the round running with a player who cannot be
// killed by blows; a test then writes kill totals into the manager's tally and ends the round,
// mostly through EndWith. The tally counts from the previous totals up to the current ones, so a
// test that sets both alike has no count-up to watch. Continue becoming interactable marks the end
// of the counting, and EndWith waits for it before the buttons are pressed.
struct Tally : HordeTest {
    Object* canvas = nullptr;
    void SetUp() override {
        Load();
        canvas = engine.GetWorld().Find("Canvas");
        player->_isImmortal = true;  // the zombies sent meanwhile must not end the game
        Seconds(6);                  // the round is on
    }
    std::string Shown(const char* path) {
        return canvas->Find(path)->GetComponent<Text>()->GetText();
    }
    std::string GunKills() { return Shown("RoundEnd Panel/Kill Info/Gunshot Kills"); }
    std::string CarKills() { return Shown("RoundEnd Panel/Kill Info/Car Kills"); }
    std::string Money() { return Shown("RoundEnd Panel/Money Mask/Money Panel/Text Mask/Text"); }
    std::string Spares() { return Shown("RoundEnd Panel/Spares Mask/Spares Panel/Text Mask/Text"); }
    Button* Continue() {
        return canvas->Find("RoundEnd Panel/Continue Button")->GetComponent<Button>();
    }
    // Ends the round with these totals of the game; returns what "Gunshot Kills" showed in turn
    // and the frames it took from its first change to the total.
    std::vector<std::string> EndWith(int gun, int car, int* countFrames = nullptr) {
        // These are totals of the whole game, not of the round, and they must be in place before
        // EndOfRound starts the tally.
        manager->Tally()._killedZombiesByWeaponsCount = gun;
        manager->Tally()._killedZombiesByCarCount = car;
        manager->EndOfRound();
        std::vector<std::string> seen;
        int first = -1, last = -1;
        // Stops as soon as Continue can be pressed; the cap of 720 frames, 12 seconds, ends the
        // wait if that never happens.
        for (int frame = 0; frame < 60 * 12 && !Continue()->Interactable(); ++frame) {
            Frames(1);
            if (!canvas->Find("RoundEnd Panel")->ActiveSelf())
                continue;
            // Only changes are kept, so the first entry is the starting value and the second is
            // the first tick. With 3 kills the list is 0, 1, 2, 3, and the frames run from the "1"
            // to the "3". Without a change there is no first tick, and the frame count means
            // nothing.
            if (seen.empty() || seen.back() != GunKills()) {
                seen.push_back(GunKills());
                first = seen.size() == 2 ? frame : first;
                last = frame;
            }
        }
        if (countFrames)
            *countFrames = last - first;
        return seen;
    }
};
}  // namespace

TEST_F(Tally, FreezesTheGameAndCountsUpToThePayout) {
    const double before = GameTime();
    int frames = 0;
    const auto seen = EndWith(3, 1, &frames);
    EXPECT_EQ(engine.GetTime().TimeScale(), 0);
    EXPECT_NEAR(GameTime() - before, 0.5, 0.05) << "only the first half second is game time";
    EXPECT_EQ(manager->State(), GameManagerScript::GameState::Tally);
    ASSERT_TRUE(Continue()->Interactable());
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "2", "3"}));
    // 0 to 3 over 0.45 s: the first change comes 0.15 s in, the last 0.3 s after it.
    EXPECT_NEAR(frames / 60.0, 0.3, 0.05);
    EXPECT_EQ(CarKills(), "1");
    // Each kill pays 5 whatever its cause: (3 + 1) * 5 = 20. One car kill is short of the four
    // that make a spare.
    EXPECT_EQ(Money(), "20");
    EXPECT_EQ(Spares(), "0");
    EXPECT_FALSE(canvas->Find("HealthBars")->ActiveSelf()) << "the panel stands alone";
    EXPECT_EQ(manager->Tally()._previousKilledByWeaponsCount, 3);
    EXPECT_EQ(manager->Tally()._previousKilledByCarCount, 1);
}

TEST_F(Tally, TheNextTallyCountsOnFromTheLastOne) {
    EndWith(3, 1);
    Continue()->Press();
    EXPECT_EQ(engine.GetTime().TimeScale(), 1);
    EXPECT_EQ(manager->Rounds()._currentRound, 2);
    EXPECT_FALSE(canvas->Find("RoundEnd Panel")->ActiveSelf());
    EXPECT_TRUE(canvas->Find("HealthBars")->ActiveSelf()) << "the HUD is back";
    Seconds(1);
    const auto seen = EndWith(11, 1);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], "3") << "from the first tally's total";
    EXPECT_EQ(seen.back(), "11");
    // From 3 to 11 there are eight new kills, which with the starting "3" gives nine values.
    EXPECT_EQ(seen.size(), 9u) << "every kill ticks";
    EXPECT_EQ(CarKills(), "1") << "no new car kill: that count-up is skipped";
    // The money covers the whole game, (11 + 1) * 5, not just the eight kills of this round.
    EXPECT_EQ(Money(), "60");
}

TEST_F(Tally, SparesAreOnePerFourCarKillsAndMoneyShowsSeparators) {
    struct Case {
        int gun, car;
        const char* money;
        const char* spares;
    };
    // Spares round down: 8 / 4 = 2, but 7 / 4 = 1. The last case reaches (193 + 7) * 5 = 1000, the
    // first amount that needs a separator.
    const Case cases[] = {{0, 8, "40", "2"}, {0, 7, "35", "1"}, {193, 7, "1,000", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        manager->Tally()._previousKilledByWeaponsCount = c.gun;  // no count-up to wait for
        manager->Tally()._previousKilledByCarCount = c.car;
        EndWith(c.gun, c.car);
        EXPECT_EQ(Money(), c.money);
        EXPECT_EQ(Spares(), c.spares);
        Continue()->Press();
        Seconds(6);
    }
}

TEST_F(Tally, ATapShowsTheTotalAtTheNextPassWithOneTick) {
    manager->Tally()._killedZombiesByWeaponsCount = 40;
    manager->EndOfRound();
    // Frames until the count-up has started.
    int frame = 0;
    for (; frame < 60 * 6 && GunKills() != "1"; ++frame)
        Frames(1);
    ASSERT_EQ(GunKills(), "1");
    InputScript tap;
    std::string error;
    ASSERT_TRUE(
        InputScript::Parse("0 pointer down 640 100\n1 pointer up 640 100\n", "tap", tap, error))
        << error;
    input.Replay(std::move(tap));
    // The count-up reads the tap one frame late, so two single frames are stepped: the first still
    // shows 1, the second jumps straight to 40.
    Frames(1);
    EXPECT_EQ(GunKills(), "1") << "the tap is seen after this pass";
    Frames(1);
    EXPECT_EQ(GunKills(), "40");
    Frames(60 * 3);
    EXPECT_EQ(Money(), "200");
    // Skipping still stores the total, so the next tally would start from 40.
    EXPECT_EQ(manager->Tally()._previousKilledByWeaponsCount, 40);
}

TEST_F(Tally, ToMenuBanksWhatIsShownOnTopOfTheStoreAndSaturates) {
    store.Write(ProgressKeys::kMoney, 100);
    store.Write(ProgressKeys::kSpares, int64_t(INT32_MAX) - 1);
    manager->Tally()._previousKilledByWeaponsCount = 193;
    manager->Tally()._previousKilledByCarCount = 7;
    EndWith(193, 7);
    ASSERT_EQ(Money(), "1,000");
    Button* toMenu = canvas->Find("RoundEnd Panel/To Menu Button")->GetComponent<Button>();
    ASSERT_TRUE(toMenu->Interactable());
    toMenu->Press();
    toMenu->Press();  // a second press in the same frame banks nothing more
    // The 1000 on the panel is added to the 100 already stored; a second banking would have made
    // it 2100.
    EXPECT_EQ(store.Read(ProgressKeys::kMoney), 1100);
    EXPECT_EQ(store.Read(ProgressKeys::kSpares), INT32_MAX) << "saturates, never wraps";
    EXPECT_EQ(engine.GetTime().TimeScale(), 1);
}

TEST_F(Tally, NoTallyWhileThePlayerIsDead) {
    // Written straight into the field, because SetUp made the player immortal and a blow would
    // change nothing.
    player->_health = 0;
    manager->EndOfRound();
    // Two seconds, well past the half second of game time that runs before a tally freezes the
    // game.
    Frames(120);
    EXPECT_FALSE(canvas->Find("RoundEnd Panel")->ActiveSelf());
    EXPECT_EQ(engine.GetTime().TimeScale(), 1);
}
