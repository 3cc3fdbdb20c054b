// Driving the farm's pickup, drawn in a real window: the player walks into it, gets in and
// drives off with the driving controls on screen. Set HH_SHOT_DIR to keep the picture
// (driving.png) for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/RegisterComponents.h"
#include "menu/ProgressKeys.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/render/Window.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "player/PlayerControllerScript.h"
#include "presentation/CameraControllerScript.h"

using namespace hh;

// Opening a display starts D-Bus, whose library keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

TEST(DrivingScreenshot, ThePickupDrivesOffWithTheDrivingControlsShown) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "screenshot test skipped: no DISPLAY (run under xvfb-run -a)";
    WindowOptions options;
    options._width = 1280;
    options._height = 720;
    options._vsync = false;
    // Kept for the whole run (a repeated run reuses it): closing it unloads the GL driver, whose
    // own leftovers would then show under the leak checker without a module to name.
    static std::string why;
    static Window* window = Window::Create(options, why).release();
    if (!window)
        GTEST_SKIP() << "screenshot test skipped: " << why;

    RegisterAllComponents();
    Paths::SetAssetsDir(HH_TEST_ASSETS_DIR);
    Engine engine;
    ProgressStore store(engine);
    store.OpenInMemory();
    ProgressKeys::RunFirstTimeInitialization(store);
    InputSystem input(engine, InputSystem::Mode::Headless);
    input.SetScreenSize(window->DrawableSize());
    PhysicsWorld physics(engine);
    AudioSystem audio(engine, AudioSystem::Mode::Headless);
    Renderer renderer(engine, window);
    UiSystem ui(engine);
    ui.SetRenderer(&renderer);
    SceneLoader::Install(engine);
    ASSERT_TRUE(engine.LoadSceneNow("Old Farm"));
    World& world = engine.GetWorld();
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
    for (int i = 0; i < 200; ++i) {
        engine.Frame(1.0 / 60);
        window->SetCapture(i == 199);
        window->Present();
    }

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
    const std::vector<uint8_t>& pixels = window->CapturedFrame(width, height);
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 720);
    auto at = [&](int x, int y) {
        const uint8_t* p = pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
        return Vec3(p[0], p[1], p[2]);
    };
    // The throttle and brake buttons sit under the right thumb: green, and red beside it.
    const Vec3 gas = at(1155, 620);
    EXPECT_GT(gas.y, gas.x + 30) << "gas " << gas.x << " " << gas.y << " " << gas.z;
    const Vec3 brake = at(995, 620);
    EXPECT_GT(brake.x, brake.y + 60) << "brake " << brake.x << " " << brake.y << " " << brake.z;
    if (const char* dir = std::getenv("HH_SHOT_DIR")) {
        EXPECT_TRUE(
            window->SaveCapturedFrame((std::filesystem::path(dir) / "driving.png").string(), error))
            << error;
    }
    world.Clear(false);
}
