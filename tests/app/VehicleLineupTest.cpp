// The garage's four vehicles as the game ships them: each drives, steers, brakes, sounds and
// lights up after dark, and each feels different.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/RegisterComponents.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "presentation/VehicleEffectsScript.h"

using namespace hh;

namespace {
// In the garage's order, which is also the map scenes' order.
const char* const kLineup[] = {"CarPickup", "CarJeep", "CarMuscle", "CarTruck"};

// A world of its own per vehicle loaded.
struct Yard {
    // The engine comes first because the other two are built on it; members are destroyed in
    // reverse, so it also outlives them.
    Engine engine;
    PhysicsWorld physics{engine};
    AudioSystem audio{engine, AudioSystem::Mode::Headless};
};

// The raw pointers lead into the current yard's world, so they hold only until the next Load.
// Fetch them again after it, and copy any value that has to outlast it.
struct Lineup : testing::Test {
    std::unique_ptr<Yard> yard;
    VehicleController* car = nullptr;
    VehicleEffectsScript* effects = nullptr;

    void SetUp() override {
        RegisterAllComponents();
        Paths::SetAssetsDir(HH_TEST_ASSETS_DIR);
    }
    // Builds a world with a sun of the given intensity, a ground slab and the vehicle prefab under
    // the name Car. The slab is 1 thick and centred at -0.5, so its top lies at height 0.
    void Load(const std::string& prefab, float sunIntensity = 1) {
        const std::string scene = R"({"objects": [
            {"name": "Sun", "components": [{"type": "Light", "_type": "Directional",
                                            "_intensity": )" +
                                  std::to_string(sunIntensity) + R"(}]},
            {"name": "Ground", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "_size": [600, 1, 600]}]},
            {"prefab": ")" + prefab +
                                  R"(", "name": "Car"}]})";
        // The old yard goes first: make_unique alone would build the new engine while the old one
        // was still alive.
        yard.reset();
        yard = std::make_unique<Yard>();
        ASSERT_TRUE(SceneLoader::LoadSceneText(yard->engine, scene, prefab));
        Object* root = yard->engine.GetWorld().Find("Car");
        car = root->GetComponent<VehicleController>();
        effects = root->GetComponent<VehicleEffectsScript>();
        ASSERT_NE(car, nullptr);
        ASSERT_NE(effects, nullptr);
        Frames(60);  // settle on the wheels
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            yard->engine.Frame(1.0 / 60);
    }
    // Drives with the given controls for `seconds`; returns the distance covered.
    float Drive(float steer, float throttle, float handbrake, float seconds) {
        // Taken before the controls are set. The result is the straight line between start and
        // end, so a curved drive gives less than the way travelled.
        const Vec3 from = car->GetTransform().Position();
        car->SetActive(true);
        // The controls stay set and the vehicle stays active after the return, so a following
        // Drive starts with the speed this one reached.
        car->SetInput(steer, throttle, handbrake);
        Frames(int(seconds * 60));
        return glm::distance(from, car->GetTransform().Position());
    }
    float Yaw() const { return math::YawOf(car->GetTransform().Forward()); }
    // An up vector with y above 0.9 means a tilt of less than about 26 degrees.
    bool Upright() const { return car->GetTransform().Up().y > 0.9f; }
};

// Goes down the whole subtree. An object without a collider needs no tag itself, but its children
// are still checked.
void ExpectTaggedVehicle(const Object& o) {
    if (o.GetComponent<Collider>()) {
        EXPECT_TRUE(o.CompareTag("Vehicle")) << o.Name() << " has a collider but no tag";
    }
    for (const auto& child : o.Children())
        ExpectTaggedVehicle(*child);
}
}  // namespace

// The order matters: the parked checks need an untouched vehicle, and the braking at the end needs
// the speed gained in the 3 s of full throttle.
TEST_F(Lineup, EachVehicleIsTaggedWheeledAndDrivesStraightFast) {
    for (const char* name : kLineup) {
        SCOPED_TRACE(name);
        Load(name);
        const Object& root = car->GetObject();
        EXPECT_TRUE(root.CompareTag("Vehicle"));
        ExpectTaggedVehicle(root);
        EXPECT_TRUE(car->_wheelFrontLeft && car->_wheelFrontRight && car->_wheelRearLeft &&
                    car->_wheelRearRight);
        EXPECT_TRUE(car->WheelsOnGround()) << "it rests on its four wheels";
        EXPECT_FALSE(effects->EngineRunning()) << "parked, the engine is off";
        EXPECT_EQ(car->FuelAmount(), car->FuelCapacity()) << "delivered with a full tank";

        const float fuel = car->FuelAmount();
        const float covered = Drive(0, 1, 0, 3);
        EXPECT_GT(car->Speed(), 8);
        EXPECT_GT(covered, 10);
        // The allowed drift grows with the distance: after 20 units the vehicle may be at most 0.6
        // off the line x = 0 it started on.
        EXPECT_LT(std::abs(car->GetTransform().Position().x), 0.03f * covered)
            << "no pull to one side";
        EXPECT_TRUE(Upright());
        EXPECT_LT(car->FuelAmount(), fuel);
        EXPECT_TRUE(effects->EngineRunning());
        EXPECT_TRUE(car->GetObject().GetComponent<SoundSource>()->IsPlaying());
        EXPECT_GT(car->GetObject().GetComponent<SoundSource>()->_pitch, effects->_idlePitch)
            << "the engine note rises with speed";

        // Its brakes stop it within a couple of seconds and it stays on its wheels.
        Drive(0, 0, car->MaxBrakeTorque(), 2);
        EXPECT_LT(car->Speed(), 0.5f);
        EXPECT_TRUE(Upright());
    }
}

TEST_F(Lineup, EachVehicleSteersWithItsFrontWheels) {
    for (const char* name : kLineup) {
        SCOPED_TRACE(name);
        Load(name);
        // A second of straight driving first, so that the turn is made at speed and the roll-over
        // check means something.
        Drive(0, 1, 0, 1);
        const float before = Yaw();
        Drive(1, 0.6f, 0, 1);
        EXPECT_GT(Yaw() - before, 20) << "steering right turns it right";
        EXPECT_TRUE(Upright()) << "no roll-over in a turn at speed";
        // The steering input is still held from the last Drive. Taking the rear wheel's yaw from
        // the front's cancels the vehicle's own heading: front 55 and rear 30 would give 25,
        // whatever way the body points.
        const float frontYaw = math::YawOf(car->_wheelFrontLeft.Get()->GetTransform().Forward());
        const float rearYaw = math::YawOf(car->_wheelRearLeft.Get()->GetTransform().Forward());
        EXPECT_GT(frontYaw - rearYaw, 10) << "the front wheels are turned";
    }
}

TEST_F(Lineup, EachVehicleHasItsOwnCharacter) {
    struct Feel {
        float power, brake, fuel, speedAfter6s;
    };
    // The index is the place in kLineup: 0 the pickup, 1 the jeep, 2 the muscle car, 3 the truck.
    // Reordering that list changes what the comparisons below mean.
    Feel feel[4];
    for (int i = 0; i < 4; ++i) {
        Load(kLineup[i]);
        Drive(0, 1, 0, 6);
        // Plain numbers are copied out because the next Load destroys this vehicle.
        feel[i] = {car->_maxEnginePower, car->MaxBrakeTorque(), car->FuelCapacity(), car->Speed()};
    }
    // Starting j after i compares each of the 6 pairs once and never a vehicle with itself.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            SCOPED_TRACE(std::string(kLineup[i]) + " vs " + kLineup[j]);
            EXPECT_NE(feel[i].power, feel[j].power);
            EXPECT_NE(feel[i].brake, feel[j].brake);
            EXPECT_NE(feel[i].fuel, feel[j].fuel);
        }
    EXPECT_GT(feel[2].speedAfter6s, feel[1].speedAfter6s) << "the muscle car is the fastest";
    EXPECT_GT(feel[1].speedAfter6s, feel[0].speedAfter6s) << "the jeep outruns the pickup";
    EXPECT_GT(feel[3].fuel, feel[0].fuel) << "the truck carries the most fuel";
}

TEST_F(Lineup, HeadlightsShineOnlyAfterDarkWhileTheEngineRuns) {
    struct Case {
        float sun;
        bool driving, lit;
    };
    // Of the four combinations of bright or dim sun and driven or parked, only a dim sun with the
    // engine running gives light, so neither condition is enough alone.
    const Case cases[] = {
        {1, true, false}, {1, false, false}, {0.2f, false, false}, {0.2f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sun " << c.sun << " driving " << c.driving);
        Load("CarPickup", c.sun);
        // Only activated, with no throttle: the lights have to follow the engine and not the
        // speed.
        car->SetActive(c.driving);
        Frames(2);
        // An empty list would let the loop below pass without checking a single light.
        ASSERT_EQ(effects->_headlights.size(), 2u);
        for (const Handle<Light>& light : effects->_headlights)
            EXPECT_EQ(light.Get()->IsActiveAndEnabled(), c.lit);
    }
}
