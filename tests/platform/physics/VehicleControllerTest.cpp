/*
 * Simulates a car for whole seconds and checks its drive, fuel use, braking, steering and top
 * speed, and what a character notices when hit. CarScene builds the car and lets it settle, so a
 * test starts from rest with the wheels on the ground. A test then activates the controller and
 * sets an input, which stays in force until the next SetInput. Results of the simulation are
 * mostly compared with ranges, while fuel limits are compared exactly.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace hh::test {
namespace {

// A 1000-mass car on flat ground, facing +z, with four wheel visuals.
struct CarScene : PhysicsScene {
    Object* _car = nullptr;
    VehicleController* _vehicle = nullptr;
    PhysicsBody* _body = nullptr;
    Object* _wheels[4] = {};

    CarScene() {
        Ground(5000);
        _car = Make("Car", Vec3(0, 0.5f, 0));
        auto* box = With<BoxCollider>(_car);
        // With its centre 0.3 up and a height of 0.6, the box starts level with the car's origin,
        // which is also the height of the wheel visuals.
        box->_size = Vec3(1.8f, 0.6f, 4);
        box->_center = Vec3(0, 0.3f, 0);
        _body = With<PhysicsBody>(_car);
        _body->_mass = 1000;
        // The order is front left, front right, rear left, rear right, with left at -x and front
        // at +z. The assignments to the controller below rely on these indices.
        const Vec3 places[4] = {
            {-0.85f, 0, 1.3f}, {0.85f, 0, 1.3f}, {-0.85f, 0, -1.3f}, {0.85f, 0, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            _wheels[i] = Make("Wheel", Vec3(0, 0, 0), _car);
            // Set as a local position after parenting, so the offsets count from the car and not
            // from the world origin.
            _wheels[i]->GetTransform().SetLocalPosition(places[i]);
        }
        _vehicle = With<VehicleController>(_car);
        _vehicle->_wheelFrontLeft = _wheels[0];
        _vehicle->_wheelFrontRight = _wheels[1];
        _vehicle->_wheelRearLeft = _wheels[2];
        _vehicle->_wheelRearRight = _wheels[3];
        Seconds(1);  // settle on the suspension
    }
    // Signed speed along the car's nose: negative in reverse, and sideways sliding adds nothing.
    // The controller's own Speed has no sign, so tests of direction use this one.
    float ForwardSpeed() const {
        return glm::dot(_body->Velocity(), _car->GetTransform().Forward());
    }
};

TEST(VehicleControllerTest, ThrottleDrivesForwardAndBurnsFuel) {
    CarScene s;
    EXPECT_TRUE(s._vehicle->WheelsOnGround());
    // Taken after settling, so the drop onto the suspension is not part of the distance.
    const Vec3 start = s._car->GetTransform().Position();
    s._vehicle->SetActive(true);
    // The arguments are steering, throttle and brake torque.
    s._vehicle->SetInput(0, 1, 0);
    s.Seconds(3);
    EXPECT_GT(s.ForwardSpeed(), 10.0f);
    EXPECT_NEAR(s._vehicle->Speed(), s.ForwardSpeed(), 1e-4f);
    EXPECT_GT(s._car->GetTransform().Position().z - start.z, 10.0f);
    EXPECT_NEAR(s._vehicle->FuelAmount(), 100 - 3 * s._vehicle->_fuelPerSecond, 0.1f);
    EXPECT_GT(s._vehicle->EngineLoad(), 0.9f);
    // The wheel visuals travel with the car.
    EXPECT_NEAR(s._wheels[0]->GetTransform().Position().z - s._car->GetTransform().Position().z,
                1.3f, 0.1f);
}

TEST(VehicleControllerTest, NoDriveWithoutInputOrFuel) {
    struct Case {
        const char* _name;
        bool _active;
        bool _enabled;
        float _fuel;
    };
    // Each case takes away one condition and keeps the other two, so a failure points at a single
    // cause.
    const Case cases[] = {
        {"empty tank", true, true, 0},
        {"not active", false, true, 100},
        {"disabled", true, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c._name);
        CarScene s;
        s._vehicle->SetActive(c._active);
        s._vehicle->SetEnabled(c._enabled);
        s._vehicle->SetFuelAmount(c._fuel);
        s._vehicle->SetInput(1, 1, 0);
        s.Seconds(2);
        EXPECT_LT(s._vehicle->Speed(), 0.2f);
        // Exact equality: without drive not even a fraction of fuel may be burnt, although the
        // throttle is held down.
        EXPECT_EQ(s._vehicle->FuelAmount(), c._fuel);
        EXPECT_TRUE(s._vehicle->WheelsOnGround());  // a disabled car still stands on its wheels
    }
}

TEST(VehicleControllerTest, BrakesStopAndNegativeThrottleReverses) {
    CarScene s;
    s._vehicle->SetActive(true);
    s._vehicle->SetInput(0, 1, 0);
    s.Seconds(3);
    const float cruising = s._vehicle->Speed();
    // The throttle stays at 1, so the brakes have to overcome a pulling engine.
    s._vehicle->SetInput(0, 1, s._vehicle->MaxBrakeTorque());
    s.Seconds(1);
    EXPECT_LT(s._vehicle->Speed(), cruising - 5);
    s.Seconds(3);
    EXPECT_LT(s._vehicle->Speed(), 0.5f);
    // The brake goes back to 0 here; reversing starts from a car that has almost stopped.
    s._vehicle->SetInput(0, -1, 0);
    s.Seconds(2);
    EXPECT_LT(s.ForwardSpeed(), -3.0f);
    EXPECT_GT(s._vehicle->Speed(), 3.0f);  // speed never reads negative
}

TEST(VehicleControllerTest, RunningOutOfFuelEndsTheDrive) {
    CarScene s;
    // One unit must be gone within 1.2 seconds, so the test needs a burn rate of at least 1 / 1.2,
    // about 0.83 per second.
    s._vehicle->SetFuelAmount(1);
    s._vehicle->SetActive(true);
    s._vehicle->SetInput(0, 1, 0);
    s.Seconds(1.2f);
    // The amount ends at exactly zero, neither below it nor with a small remainder.
    EXPECT_EQ(s._vehicle->FuelAmount(), 0.0f);
    const float whenEmpty = s._vehicle->Speed();
    EXPECT_GT(whenEmpty, 5.0f);
    EXPECT_EQ(s._vehicle->EngineLoad(), 0.0f);
    s.Seconds(3);
    EXPECT_LT(s._vehicle->Speed(), whenEmpty - 3);  // coasting, no more pull
    s._vehicle->SetFuelAmount(500);
    EXPECT_EQ(s._vehicle->FuelAmount(), s._vehicle->FuelCapacity());  // never above capacity
}

// What a zombie sees when the car reaches it: a contact whose body carries a vehicle
// controller and its speed.
class RunOverProbe : public Component {
public:
    // Negative means no vehicle has touched yet. Speed is never negative, so the first contact
    // replaces this value and later ones leave it alone.
    float _speedAtContact = -1;
    void OnTriggerEnter(Collider& other) override {
        // The vehicle is looked up through the collider's body. A collider without a body, or a
        // body without a controller, is passed over.
        PhysicsBody* body = other.AttachedBody();
        auto* vehicle = body ? body->GetObject().GetComponent<VehicleController>() : nullptr;
        if (vehicle && _speedAtContact < 0)
            _speedAtContact = vehicle->Speed();
    }
};

TEST(VehicleControllerTest, CarRunsIntoACharacterAndReportsItsSpeed) {
    CarScene s;
    Object* zombie = s.Make("Zombie", Vec3(0, 0, 30));
    s.With<CapsuleCollider>(zombie)->_center = Vec3(0, 1, 0);
    // The solid capsule takes the impact while this trigger box yields the report; both belong to
    // the same body.
    auto* volume = s.With<BoxCollider>(zombie);
    volume->_size = Vec3(1.2f, 2, 1.2f);
    volume->_center = Vec3(0, 1, 0);
    volume->SetTrigger(true);
    auto* body = s.With<PhysicsBody>(zombie);
    body->_mass = 70;
    // A limit of zero keeps the body from spinning, so the character stays upright until it is
    // hit.
    body->SetMaxAngularVelocity(0);
    auto* probe = s.With<RunOverProbe>(zombie);
    s._vehicle->SetActive(true);
    s._vehicle->SetInput(0, 1, 0);
    s.Seconds(5);
    EXPECT_GT(probe->_speedAtContact, 5.0f);
    EXPECT_GT(s._car->GetTransform().Up().y, 0.9f);  // the car stays on its wheels
    EXPECT_GT(glm::length(body->Velocity()), 5.0f);  // and throws the character
}

// The game's thresholds need a top speed of about 30 and over 45 with three times the power.
TEST(VehicleControllerTest, TopSpeedScalesWithEnginePower) {
    struct Case {
        float _powerFactor;
        float _low, _high;
    };
    // The upper limits matter too: three times the power must not mean three times the speed, as
    // 30 would become 90 and break the limit of 70.
    for (const Case& c : {Case{1, 26, 34}, Case{3, 45.5f, 70}}) {
        SCOPED_TRACE(c._powerFactor);
        CarScene s;
        s._vehicle->_maxEnginePower *= c._powerFactor;
        // Capacity and amount are raised together so that fuel does not cut the thirty-second run
        // short.
        s._vehicle->_fuelCapacity = s._vehicle->_fuelAmount = 1000;
        s._vehicle->SetActive(true);
        s._vehicle->SetInput(0, 1, 0);
        s.Seconds(30);
        EXPECT_GT(s._vehicle->Speed(), c._low);
        EXPECT_LT(s._vehicle->Speed(), c._high);
    }
}

TEST(VehicleControllerTest, SteeringTurnsTowardsTheInput) {
    CarScene s;
    s._vehicle->SetActive(true);
    // Steering needs motion to have an effect, so full throttle goes with it.
    s._vehicle->SetInput(1, 1, 0);
    s.Seconds(2);
    EXPECT_GT(s._car->GetTransform().Position().x, 1.0f);  // right is +x
}

}  // namespace
}  // namespace hh::test
