// Driving the farm's pickup, drawn in a real window: the player walks into it, gets in and
// drives off with the driving controls on screen. Set HH_SHOT_DIR to keep the picture
// (driving.png) for a person to look at.
#include <gtest/gtest.h>

#include "platform/input/InputScript.h"
#include "player/PlayerControllerScript.h"
#include "presentation/CameraControllerScript.h"
#include "progress/ProgressKeys.h"
#include "support/WindowedScene.h"

using namespace hh;

TEST(DrivingScreenshot, ThePickupDrivesOffWithTheDrivingControlsShown) {
    std::string why;
    const std::unique_ptr<test::WindowedScene> open = test::WindowedScene::Open(960, 540, why);
    if (!open)
        GTEST_SKIP() << "screenshot test skipped: " << why;
    test::WindowedScene& scene = *open;
    ProgressKeys::RunFirstTimeInitialization(scene.Store());
    InputSystem& input = scene.Input();
    ASSERT_TRUE(scene.Load("Old Farm"));
    World& world = scene.GetWorld();
    auto* player = world.Find("Player Root/Player")->GetComponent<PlayerControllerScript>();
    ASSERT_NE(player, nullptr);

    // Right into the pickup parked on the player's right, E, then the throttle and a touch of
    // left steering, as the keyboard gives them.
    InputScript script;
    std::string error;
    ASSERT_TRUE(
        InputScript::Parse("0 key D down\n50 key D up\n60 key E down\n61 key E up\n"
                           "70 key Space down\n110 key A down\n130 key A up\n",
                           "drive", script, error))
        << error;
    input.Replay(std::move(script));
    for (int i = 0; i < 200; ++i)
        scene.Frame(i == 199);

    ASSERT_TRUE(player->_isInVehicle);
    const VehicleController* vehicle = player->_vehicleController.Get();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_GT(vehicle->Speed(), 8);
    Object* canvas = world.Find("Canvas");
    for (const char* shown : {"Shift", "Brake", "Vehicle Arrows", "VehicleFuelBars"})
        EXPECT_TRUE(canvas->Find(shown)->ActiveSelf()) << shown;
    for (const char* hidden : {"Joystick 1", "Joystick 2"})
        EXPECT_FALSE(canvas->Find(hidden)->ActiveSelf()) << hidden;
    const auto* follow = world.FindComponent<CameraControllerScript>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->_target.Get(), &vehicle->GetObject()) << "the camera follows the vehicle";
    EXPECT_GE(follow->_camera.Get()->OrthographicSize(), CameraControllerScript::kFootSize);

    int width = 0, height = 0;
    const std::vector<uint8_t>& pixels = scene.Pixels(width, height);
    ASSERT_EQ(width, 960);
    ASSERT_EQ(height, 540);
    // At a point of the 1280 x 720 reference canvas.
    auto at = [&](int x, int y) {
        const size_t px = size_t(x * width / 1280), py = size_t(y * height / 720);
        const uint8_t* p = pixels.data() + (py * size_t(width) + px) * 4;
        return Vec3(p[0], p[1], p[2]);
    };
    // The throttle and brake buttons sit under the right thumb: green, and red beside it.
    const Vec3 gas = at(1155, 620);
    EXPECT_GT(gas.y, gas.x + 30) << "gas " << gas.x << " " << gas.y << " " << gas.z;
    const Vec3 brake = at(995, 620);
    EXPECT_GT(brake.x, brake.y + 60) << "brake " << brake.x << " " << brake.y << " " << brake.z;
    scene.KeepPicture("driving.png");
}
