// Bonuses lying in the level: their bob and spin, and what a touch hands over or leaves.
#include "game/BonusControllerScript.h"
#include "player/ArmedPlayer.h"

using namespace hh;
using namespace hh::test;

namespace {
// Loads a small yard with one bonus in it, moves the player onto the bonus and checks what changes
// hands. The tests describe their own scene as JSON text and pass it to LoadWith, so nothing is
// loaded before that. A pickup is made by placing the player on the bonus and running a few
// frames; a taken bonus stays for about a tenth of a second before it goes, which decides how many
// frames each test runs.
struct Bonuses : Armed {
    // Left empty on purpose, because each test has to choose its scene text before anything is
    // loaded.
    void SetUp() override {}
    // The player stands at the origin; a bonus placed there is touched at once.
    void LoadWith(const std::string& extra) { Load(Yard(extra)); }
    // Gives nullptr when the yard was loaded without the car text, so a test that needs the car
    // checks for it first.
    VehicleController* Car() {
        Object* car = World().Find("Level/Car Origin/Car");
        return car ? car->GetComponent<VehicleController>() : nullptr;
    }
};
// Starts with a comma because it is added after the entries already in the yard's list. The car
// stands at x = 20, well away from the bonuses at x = 5.
constexpr const char* kCar = R"(, {"name": "Level", "children": [{"name": "Car Origin",
    "position": [20, 0, 0], "children": [{"prefab": "CarPickup", "name": "Car"}]}]})";
}  // namespace

TEST_F(Bonuses, ABonusBobsAndSpinsWhereItLies) {
    LoadWith(R"(, {"prefab": "BonusRifle", "name": "Rifle", "position": [6, 0, 6]})");
    Object* bonus = World().Find("Rifle");
    // Both start outside the range of the bob, so the first frame replaces them.
    float low = 10, high = -10;
    const float yaw0 = math::YawOf(bonus->GetTransform().Forward());
    for (int i = 0; i < 60; ++i) {  // one second
        Frames(1);
        const float y = bonus->GetTransform().Position().y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_NEAR(low, 0, 0.02f);
    EXPECT_NEAR(high, BonusControllerScript::kBobHeight, 0.02f);
    const float turned = math::YawOf(bonus->GetTransform().Forward()) - yaw0;
    // Yaw can wrap round within the second: a turn from 170 to -110 gives -280, and adding 360
    // before the remainder turns that into 80.
    EXPECT_NEAR(std::fmod(turned + 360.0f, 360.0f), 80, 3) << "a steady 80 degrees a second";
    EXPECT_EQ(bonus->GetComponent<BonusControllerScript>()->_weapon.Get(), bonus->Find("Model"));
}

// Takes each weapon bonus in a fresh yard. What belongs to the bonus is noted before the pickup,
// because the bonus object is gone by the time the player is checked.
TEST_F(Bonuses, EachWeaponBonusHandsOverItsOwnModelAndValues) {
    struct Case {
        const char* bonus;
        int weaponId;
        int rounds;
        float gap;
    };
    const Case cases[] = {
        {"BonusAxe", 3, 0, 0},          {"BonusBat", 3, 0, 0},
        {"BonusMachete", 3, 0, 0},      {"BonusPistol", 1, 30, 0.3f},
        {"BonusRifle", 2, 60, 0.1f},    {"BonusRocketLauncher", 4, 6, 1.5f},
        {"BonusShotgun", 5, 16, 0.75f},
    };
    Log::ClearErrors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonus);
        TearDown();
        LoadWith(std::string(R"(, {"prefab": ")") + c.bonus +
                 R"(", "name": "Bonus", "position": [5, 0, 0]})");
        Object* bonus = World().Find("Bonus");
        ASSERT_NE(bonus, nullptr);
        const auto* content = bonus->GetComponent<BonusControllerScript>();
        // A handle is kept, as it can be tested after the bonus has gone and so shows whether the
        // model went with it.
        const Handle<Object> model(bonus->Find("Model"));
        ASSERT_TRUE(model);
        ASSERT_EQ(content->_weapon.Get(), model.Get());
        // Copied out now, since the content component disappears together with its bonus.
        const AudioClip* sound = content->_weaponSound;
        EXPECT_EQ(sound != nullptr, c.weaponId != 3) << "a firearm has its shot sound";
        ASSERT_NE(bonus->Find("Glow"), nullptr);

        player->GetTransform().SetPosition({5, 0.05f, 0});
        // Twelve frames are 0.2 s, enough for the touch and for the taken bonus to be removed.
        Frames(12);
        EXPECT_EQ(World().Find("Bonus"), nullptr);
        EXPECT_EQ(player->WeaponId(), c.weaponId);
        ASSERT_TRUE(model) << "the model lives on in the hand";
        // Weapon ids count from 1 and slots from 0, so the rifle, id 2, hangs in slot 1.
        EXPECT_EQ(model->Parent(), Slot(c.weaponId - 1)) << "held in its weapon's slot";
        EXPECT_EQ(model->GetTransform().LocalScale(), Vec3(1));
        EXPECT_EQ(Slot(c.weaponId - 1)->FindDescendant("Glow"), nullptr) << "the glow stays";
        if (c.weaponId == 3)
            continue;  // a melee weapon has no rounds
        EXPECT_EQ(player->_maxAmmo, c.rounds);
        EXPECT_FLOAT_EQ(player->_shotsTimeGap, c.gap);
        EXPECT_EQ(player->_weaponSound, sound);
    }
    EXPECT_TRUE(Log::Errors().empty());
}

// A child called Model is not enough: the component has to name its weapon, and leaving it out
// must log exactly one error that gives the object's name.
TEST_F(Bonuses, AWeaponBonusThatNamesNoModelIsAnError) {
    Log::ClearErrors();
    LoadWith(R"(, {"name": "Bare Pistol", "components": [
        {"type": "BonusControllerScript", "_weaponID": 1, "_ammoCount": 30}],
        "children": [{"name": "Model"}]})");
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("'Bare Pistol' names no \"_weapon\""), std::string::npos)
        << Log::Errors()[0];
    // The error was expected, so it is cleared and cannot count against a later test.
    Log::ClearErrors();
}

TEST_F(Bonuses, HealthAndFuelAreTakenOnlyWhenNeeded) {
    struct Case {
        const char* bonus;
        float health;  // the player's when the bonus lies at its feet
        float fuel;    // in the car's tank of 100
        bool taken;
        float healthAfter, fuelAfter;
    };
    // A pickup adds 40: health goes 50 + 40 = 90, fuel 30 + 40 = 70, and 80 + 40 stops at 100.
    const Case cases[] = {
        {"BonusHealth", 100, 50, false, 100, 50},  // full health: it stays
        {"BonusHealth", 50, 50, true, 90, 50},
        {"BonusHealth", 80, 50, true, 100, 50},  // never past the maximum
        {"BonusFuel", 50, 100, false, 50, 100},  // a full tank: it stays
        {"BonusFuel", 50, 30, true, 50, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bonus << " health " << c.health << " fuel " << c.fuel);
        TearDown();
        LoadWith(std::string(kCar) + R"(, {"prefab": ")" + c.bonus +
                 R"(", "name": "Bonus", "position": [5, 0, 0]})");
        ASSERT_NE(Car(), nullptr);
        // Health, fuel and the player's link to the car are all set before the player moves onto
        // the bonus, because the touch is judged by these values.
        player->_vehicleController = Car();
        player->_health = c.health;
        Car()->SetFuelAmount(c.fuel);
        player->GetTransform().SetPosition({5, 0.05f, 0});
        Frames(12);
        EXPECT_EQ(World().Find("Bonus") == nullptr, c.taken);
        EXPECT_NEAR(player->_health, c.healthAfter, 1e-3f);
        EXPECT_NEAR(Car()->FuelAmount(), c.fuelAfter, 1e-3f);
        // There is one bonus in each case, so the two counters together show whether it was taken
        // and that it was counted once.
        EXPECT_EQ(player->_healthPickups + player->_fuelPickups, c.taken ? 1 : 0);
    }
}

TEST_F(Bonuses, ADeadPlayerTakesNothing) {
    LoadWith(R"(, {"prefab": "BonusPistol", "name": "Pistol", "position": [5, 0, 0]})");
    player->_health = 0;
    player->GetTransform().SetPosition({5, 0.05f, 0});
    Frames(12);
    ASSERT_NE(World().Find("Pistol"), nullptr) << "it waits for a revive";
    // The model must still hang under the bonus, or a later pickup would have nothing to hand
    // over.
    EXPECT_EQ(World().Find("Pistol")->Find("Model")->Parent(), World().Find("Pistol"));
    EXPECT_EQ(player->_weaponPickups, 0);
}

TEST_F(Bonuses, ARocketLaunchedOverATakenBonusFliesOn) {
    // Firing a gun whose gap has run out, the player steps onto a launcher: its first rocket
    // leaves at once, while the taken bonus still lies at the feet for its last tenth of a second.
    LoadWith(R"(, {"prefab": "BonusRocketLauncher", "name": "Launcher", "position": [5, 0, 0]})");
    Take(kPistol);
    aim = {0, 1};
    player->GetTransform().SetPosition({5, 0.05f, 0});
    // Stops at the frame of the pickup and after five frames at the latest, so the bonus, which
    // stays for six frames more, is still there for the rocket to pass.
    for (int i = 0; i < 5 && player->WeaponId() != 4; ++i)
        Frames(1);
    ASSERT_EQ(player->WeaponId(), 4);
    // With the gap at zero and the aim still held, the very next frame fires.
    player->_currentShotsTimeGap = 0;
    const int shots = player->_shotsFired;
    Frames(1);
    ASSERT_EQ(player->_shotsFired, shots + 1) << "the rocket is away";
    ASSERT_NE(World().Find("Launcher"), nullptr) << "the taken bonus still lies there";
    // One more frame lets the rocket move and meet whatever lies around it.
    Frames(1);
    bool burst = false;
    // Which pool slot the rocket took is not known here, so all of them are searched for a burst.
    for (const Handle<Object>& slot : player->_missles)
        burst = burst || slot.Get()->Find("Explosion")->ActiveSelf();
    EXPECT_FALSE(burst) << "the rocket burst on the bonus it was taken from";
}
