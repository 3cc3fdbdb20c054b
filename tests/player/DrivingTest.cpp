// The player and the vehicle: getting in and out, the HUD swap, the driving controls, refuelling.
#include <gtest/gtest.h>

#include "app/RegisterComponents.h"
#include "localization/LocalizationManager.h"
#include "platform/assets/Assets.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "player/PlayerControllerScript.h"
#include "presentation/CameraControllerScript.h"
#include "presentation/CanvasControllerScript.h"

using namespace hh;

namespace {
// Puts the player, the car and the HUD of the "Drive Yard" scene under test control. Tests set
// walk, gas and brake, and Frames feeds them to the input before every engine frame, so they act
// only once a frame runs. Many tests instead call the player's methods directly and check the
// result before any frame can change it.
struct Driving : testing::Test {
    Engine engine;
    InputSystem input{engine, InputSystem::Mode::Headless};
    PhysicsWorld physics{engine};
    PlayerControllerScript* player = nullptr;
    VehicleController* car = nullptr;
    Object* canvas = nullptr;
    Vec2 walk{0, 0};
    bool gas = false, brake = false;

    void SetUp() override {
        // Component types, the asset folder and the scene loader are all set up before the scene
        // is requested by name.
        RegisterAllComponents();
        Paths::SetAssetsDir(HH_TEST_FIXTURES_DIR);
        SceneLoader::Install(engine);
        ASSERT_TRUE(engine.LoadSceneNow("Drive Yard"));
        World& world = engine.GetWorld();
        player = world.Find("Player Root/Player")->GetComponent<PlayerControllerScript>();
        car = world.Find("Level/Car Origin/Car")->GetComponent<VehicleController>();
        canvas = world.Find("Canvas");
        Frames(30);  // everyone settles on the ground
    }
    // Several tests end at the wheel, where the driving keys are switched on, so they are switched
    // off here whatever the test did.
    void TearDown() override { input.SetDrivingKeys(false); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            input.SetControlAxis("Horizontal 1", walk.x);
            input.SetControlAxis("Vertical 1", walk.y);
            input.SetControlButton("Fire1", gas);
            input.SetControlButton("Fire2", brake);
            engine.Frame(1.0 / 60);
        }
    }
    bool Shown(const char* child) const { return canvas->Find(child)->ActiveSelf(); }
    Object* Button() const { return canvas->Find("InteractWithVehicle"); }
    // The type needs its namespace here because the member function Button hides the component of
    // the same name.
    void PressButton() { Button()->GetComponent<hh::Button>()->Press(); }
    // Walks right until the player's trigger touches the car.
    void WalkToTheCar() {
        // Stops at the first frame that shows the button, or after 120 frames (2 seconds). The two
        // frames with a zero axis then bring the player to rest still in contact. A failed ASSERT
        // ends only this helper, not the calling test.
        walk = {1, 0};
        for (int i = 0; i < 120 && !Button()->ActiveSelf(); ++i)
            Frames(1);
        walk = {0, 0};
        Frames(2);
        ASSERT_TRUE(Button()->ActiveSelf()) << "touching the car shows the button";
    }
    // Replaces the whole velocity, so any sideways or falling motion is lost too.
    void SetCarSpeed(float forward) {
        car->Body()->SetVelocity(car->GetTransform().Forward() * forward);
    }
    // The box is 1 unit thick in x, so a wall centred 4.5 units from the car has its near face at
    // 4. The pointer is returned so that the caller can remove the wall again.
    Object* Wall(const Vec3& at) {
        Object* wall = engine.GetWorld().CreateObject("Wall");
        wall->GetTransform().SetPosition(at);
        wall->AddComponent<BoxCollider>()->_size = {1, 3, 6};
        return wall;
    }
};
}  // namespace

TEST_F(Driving, EnteringHidesTheCharacterSwapsTheHudAndFollowsTheVehicle) {
    Object& self = player->GetObject();
    Object* hand = self.Find("Hand");
    Object* spare = self.Find("Hand/Spare Weapon");
    auto* follow = engine.GetWorld().Find("Main Camera")->GetComponent<CameraControllerScript>();
    // Set directly on the animator. With a pistol the ammunition gauge has to come back on
    // leaving, unlike with the melee weapon in a later test.
    player->_animationController.Get()->SetInteger("WeaponID", 1);  // a pistol
    WalkToTheCar();
    PressButton();
    Frames(1);

    EXPECT_TRUE(player->_isInVehicle);
    EXPECT_TRUE(car->IsActive());
    EXPECT_TRUE(player->_rb.Get()->IsKinematic());
    EXPECT_FALSE(self.GetComponent<CapsuleCollider>()->Enabled());
    EXPECT_FALSE(self.GetComponent<SphereCollider>()->Enabled());
    EXPECT_FALSE(engine.GetWorld()
                     .Find("Player Root/Ragdoll")
                     ->GetComponent<RagdollController>()
                     ->Enabled());
    EXPECT_FALSE(self.Find("Body")->GetComponent<SkinnedMeshRenderer>()->Visible());
    EXPECT_FALSE(hand->GetComponent<MeshRenderer>()->Enabled()) << "the held weapon goes too";
    // The interact button stays among the shown controls because it is also the way out.
    for (const char* shown :
         {"Shift", "Brake", "VehicleFuelBars", "Vehicle Arrows", "InteractWithVehicle"})
        EXPECT_TRUE(Shown(shown)) << shown;
    for (const char* hidden : {"Joystick 1", "Joystick 2", "AmmoBars"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_EQ(follow->_target.Get(), &car->GetObject());
    EXPECT_TRUE(input.DrivingKeys());
    EXPECT_NEAR(glm::distance(self.GetTransform().Position(), car->GetTransform().Position()), 0,
                1e-3f)
        << "the player rides along";

    // The same button press now takes the player out, and each change made on entering is expected
    // to be undone.
    PressButton();
    Frames(1);
    EXPECT_FALSE(player->_isInVehicle);
    EXPECT_FALSE(car->IsActive());
    EXPECT_FALSE(player->_rb.Get()->IsKinematic());
    EXPECT_TRUE(self.GetComponent<CapsuleCollider>()->Enabled());
    EXPECT_TRUE(self.Find("Body")->GetComponent<SkinnedMeshRenderer>()->Visible());
    EXPECT_TRUE(hand->GetComponent<MeshRenderer>()->Enabled());
    // The spare weapon sits under the hand, so showing the hand again must not activate it as
    // well.
    EXPECT_FALSE(spare->ActiveSelf()) << "an inactive weapon slot stays as it was";
    for (const char* hidden :
         {"Shift", "Brake", "VehicleFuelBars", "Vehicle Arrows", "InteractWithVehicle"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    for (const char* shown : {"Joystick 1", "Joystick 2", "AmmoBars"})
        EXPECT_TRUE(Shown(shown)) << shown;
    EXPECT_EQ(follow->_target.Get(), &self);
    EXPECT_FALSE(input.DrivingKeys());
}

TEST_F(Driving, TheButtonFollowsTheContactAndIgnoresPressesWhileDead) {
    WalkToTheCar();
    // Forty frames, two thirds of a second, walking back the way the player came are enough to
    // break the contact.
    walk = {-1, 0};
    Frames(40);
    walk = {0, 0};
    Frames(2);
    EXPECT_FALSE(Button()->ActiveSelf()) << "walking away hides the button";

    WalkToTheCar();
    // Calling InteractWithAuto directly goes past the button, so it is the method itself that has
    // to refuse a player without health, even in contact with the car.
    player->_health = 0;
    player->InteractWithAuto();
    EXPECT_FALSE(player->_isInVehicle);
    EXPECT_FALSE(car->IsActive());

    // Dying at the wheel still puts the body back on foot.
    player->_health = 100;
    // Health is restored first because entering needs it. The exit then goes through LeaveVehicle,
    // which has to work at zero health.
    player->InteractWithAuto();
    ASSERT_TRUE(player->_isInVehicle);
    player->_health = 0;
    player->LeaveVehicle();
    EXPECT_FALSE(player->_isInVehicle);
    EXPECT_FALSE(car->IsActive());
    EXPECT_FALSE(Shown("Shift"));
}

TEST_F(Driving, LeavingPicksTheRightThenTheLeftThenTheRoof) {
    struct Case {
        bool wallRight, wallLeft;
        Vec3 offset;  // from the car's origin
    };
    // The right side is preferred, so a wall on the left alone changes nothing and the third row
    // matches the first. Only with both sides blocked does the player end up 3 units above the
    // car. The offsets are along world axes, which fits a car facing +z with its right at +x.
    const Case cases[] = {{false, false, {3, 0, 0}},
                          {true, false, {-3, 0, 0}},
                          {false, true, {3, 0, 0}},
                          {true, true, {0, 3, 0}}};
    WalkToTheCar();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wall right " << c.wallRight << " left " << c.wallLeft);
        // InteractWithAuto toggles: this call gets in, and the one after the walls are up gets
        // out.
        player->InteractWithAuto();
        Frames(2);
        ASSERT_TRUE(player->_isInVehicle);
        const Vec3 p = car->GetTransform().Position();
        // Walls 4 units off each side, inside the 5-unit probe.
        Object* right = c.wallRight ? Wall(p + Vec3(4.5f, 0, 0)) : nullptr;
        Object* left = c.wallLeft ? Wall(p - Vec3(4.5f, 0, 0)) : nullptr;
        // Gives the new walls one engine frame before the exit looks for free space.
        Frames(1);
        player->InteractWithAuto();
        // Measured with no frame in between, so in the roof case the player has not begun to fall.
        const Vec3 placed = player->GetTransform().Position() - car->GetTransform().Position();
        EXPECT_NEAR(placed.x, c.offset.x, 0.05f);
        EXPECT_NEAR(placed.y, c.offset.y, 0.05f);
        EXPECT_NEAR(placed.z, c.offset.z, 0.05f);
        // Removed immediately, so that the next case starts with both sides open.
        engine.GetWorld().DestroyImmediate(right);
        engine.GetWorld().DestroyImmediate(left);
        // Back beside the car for the next case.
        player->GetTransform().SetPosition(car->GetTransform().Position() - Vec3(2.4f, 0.6f, 0));
        // Lets the player touch the car again, since the next case begins by getting in.
        Frames(3);
    }
}

TEST_F(Driving, BrakeBrakesAboveFiveAndReversesAtOrBelowIt) {
    struct Case {
        float speed;
        bool gas, brake;
        float throttle, handbrake;
    };
    const float full = car->MaxBrakeTorque();
    // Above 5 the brake applies the full handbrake and leaves the throttle to gas, so speed 10
    // with both held gives 1 and full. At 5 or below, the brake means reverse and wins over gas:
    // speed 3 with both held gives -1 and no handbrake. The row at exactly 5 pins the boundary to
    // the reversing side.
    const Case cases[] = {
        {10, false, true, 0, full}, {10, true, true, 1, full}, {10, true, false, 1, 0},
        {3, false, true, -1, 0},    {3, true, true, -1, 0},    {3, true, false, 1, 0},
        {5, false, true, -1, 0},    {0, false, false, 0, 0},
    };
    WalkToTheCar();
    player->InteractWithAuto();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "speed " << c.speed << " gas " << c.gas << " brake " << c.brake);
        gas = c.gas;
        brake = c.brake;
        Frames(1);  // the buttons change from one frame to the next
        // Steering and speed are set after the frame, because Frames feeds in a zero walk axis and
        // the physics would alter the speed. AutoController is then called by hand, so it sees
        // exactly these values.
        player->_walkInput = {-0.5f, 0};
        SetCarSpeed(c.speed);
        player->AutoController();
        EXPECT_EQ(car->_inputVertical, c.throttle);
        EXPECT_EQ(car->_inputHandbrake, c.handbrake);
        // Steering passes through unchanged, whatever the pedals do.
        EXPECT_EQ(car->_inputHorizontal, -0.5f);
    }
}

TEST_F(Driving, HoldingGasDrivesOffBurningFuelAndTheCameraFollows) {
    WalkToTheCar();
    player->InteractWithAuto();
    const float fuel = car->FuelAmount();
    const Vec3 start = car->GetTransform().Position();
    gas = true;
    // Two seconds of throttle, long enough for speed, distance, fuel and camera to change clearly.
    Frames(120);
    EXPECT_GT(car->Speed(), 8);
    EXPECT_GT(car->GetTransform().Position().z - start.z, 5) << "forward is +z";
    EXPECT_LT(car->FuelAmount(), fuel);
    const Image* gauge = canvas->Find("VehicleFuelBars/Bar 1")->GetComponent<Image>();
    // The gauge shows the fraction of the tank, so it must match the fuel left at this moment and
    // not the amount at the start.
    EXPECT_NEAR(gauge->FillAmount(), car->FuelAmount() / car->FuelCapacity(), 1e-4f);
    const Vec3 camera = engine.GetWorld().Find("Main Camera")->GetTransform().Position();
    EXPECT_GT(camera.z, -15 + 3) << "the camera went after the car";
}

TEST_F(Driving, AMeleeWeaponKeepsTheAmmoGaugeHiddenThroughout) {
    player->_animationController.Get()->SetInteger("WeaponID", 3);
    // Writing the animator's number does not go through a weapon change, so the test hides the
    // gauge itself. Entering and leaving must then both keep it hidden, where the pistol's gauge
    // returns.
    canvas->Find("AmmoBars")->SetActive(false);
    WalkToTheCar();
    player->InteractWithAuto();
    EXPECT_FALSE(Shown("AmmoBars"));
    player->InteractWithAuto();
    EXPECT_FALSE(Shown("AmmoBars"));
}

TEST_F(Driving, FuelNeverExceedsTheCapacity) {
    struct Case {
        float amount, points, expected;
    };
    // 90 + 30 would be 120 and is held at 100, 20 + 30 gives a plain 50, 0 + 100 lands exactly on
    // the limit, and a full tank gains nothing from 5 more.
    const Case cases[] = {{90, 30, 100}, {20, 30, 50}, {0, 100, 100}, {100, 5, 100}};
    const Image* gauge = canvas->Find("VehicleFuelBars/Bar 1")->GetComponent<Image>();
    for (const Case& c : cases) {
        car->SetFuelAmount(c.amount);
        // The player has not walked to the car in this test, so fuel picked up on foot must still
        // reach it, and the gauge has to follow at once, without a frame.
        player->TakeFuel(c.points);
        EXPECT_EQ(car->FuelAmount(), c.expected) << c.amount << " + " << c.points;
        EXPECT_NEAR(gauge->FillAmount(), c.expected / 100, 1e-5f);
    }
    player->_health = 0;
    // A part-filled tank is used so that the capacity limit cannot be what keeps the amount at 10.
    car->SetFuelAmount(10);
    player->TakeFuel(30);
    EXPECT_EQ(car->FuelAmount(), 10) << "the dead do not refuel";
}

TEST_F(Driving, TheButtonSaysItGetsThePlayerOut) {
    auto* texts = engine.GetWorld().CreateObject("Texts")->AddComponent<LocalizationManager>();
    // The two keys get distinct texts, so the label shows which one was looked up.
    texts->localizedText = {{"Drive", "DRIVE"}, {"GetOut", "GET OUT"}};
    Text* label = Button()->Find("Text")->GetComponent<Text>();
    WalkToTheCar();
    player->InteractWithAuto();
    // Checked without running a frame: getting in or out has to change the label within the call
    // itself.
    EXPECT_EQ(label->GetText(), "GET OUT");
    player->InteractWithAuto();
    EXPECT_EQ(label->GetText(), "DRIVE");
    engine.GetWorld().DestroyImmediate(&texts->GetObject());
}
