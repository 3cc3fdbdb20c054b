// Every map parks a vehicle the player can take: the HUD button is bound to getting in, the
// vehicle stands on its wheels under "Level/Car Origin", and no thumb on a stick hides it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RegisterComponents.h"
#include "platform/assets/Assets.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/Ui.h"
#include "player/PlayerControllerScript.h"
#include "support/DataFolder.h"

using namespace hh;

TEST(MapVehicle, EachMapsButtonPutsThePlayerIntoItsVehicle) {
    RegisterAllComponents();
    Paths::SetAssetsDir(HH_TEST_ASSETS_DIR);
    // Declared ahead of the loop, so the folder outlives each engine and is shared by the three
    // maps.
    const test::DataFolder data("hh-map-vehicle");
    for (const char* map : {"Old Farm", "Gas Station", "Night City"}) {
        SCOPED_TRACE(map);
        Engine engine;
        // The input, the physics and the scene loader are all attached before the scene loads,
        // since its components rely on them.
        InputSystem input(engine, InputSystem::Mode::Headless);
        PhysicsWorld physics(engine);
        SceneLoader::Install(engine);
        ASSERT_TRUE(engine.LoadSceneNow(map));
        // Half a second of frames lets the vehicle settle, as the wheel check below needs ground
        // contact.
        for (int i = 0; i < 30; ++i)
            engine.Frame(1.0 / 60);
        World& world = engine.GetWorld();
        Object* origin = world.Find("Level/Car Origin");
        ASSERT_NE(origin, nullptr);
        const VehicleController* vehicle = origin->GetComponentInChildren<VehicleController>();
        ASSERT_NE(vehicle, nullptr);
        EXPECT_TRUE(vehicle->WheelsOnGround());
        EXPECT_NE(origin->Find("BloodExplosion"), nullptr);
        EXPECT_NE(origin->Find("CarHitSound"), nullptr);

        auto* player = world.Find("Player Root/Player")->GetComponent<PlayerControllerScript>();
        Object* button = world.Find("Canvas/InteractWithVehicle");
        ASSERT_NE(button, nullptr);
        button->SetActive(true);  // as touching the vehicle does
        button->GetComponent<Button>()->Press();
        EXPECT_TRUE(player->_isInVehicle) << "the button is bound to getting in";
        // Compares with the vehicle found under the origin, so getting into some other one would
        // fail.
        EXPECT_EQ(player->_vehicleController.Get(), vehicle);
        // The same button also gets the player out, so a second press has to undo the first.
        button->GetComponent<Button>()->Press();
        EXPECT_FALSE(player->_isInVehicle);
        // Empties the world while the input and physics systems still exist; as locals they are
        // destroyed before the engine.
        world.Clear(false);
    }
}

// At the start of a game, on a 19.5:9 phone, a 16:9 screen and a 4:3 tablet, the parked vehicle
// is drawn clear of both sticks' areas, so a new player sees it and the thumb on the aim stick
// does not cover it.
TEST(MapVehicle, EachMapParksItsVehicleClearOfTheSticksOnEveryScreenShape) {
    RegisterAllComponents();
    Paths::SetAssetsDir(HH_TEST_ASSETS_DIR);
    const test::DataFolder data("hh-map-vehicle-sticks");
    for (const char* map : {"Old Farm", "Gas Station", "Night City"}) {
        for (const Vec2 screen : {Vec2(2340, 1080), Vec2(1280, 720), Vec2(1024, 768)}) {
            const std::string what = std::string(map) + " at " + std::to_string(int(screen.x)) +
                                     "x" + std::to_string(int(screen.y));
            SCOPED_TRACE(what);
            Engine engine;
            InputSystem input(engine, InputSystem::Mode::Headless);
            input.SetScreenSize(screen);
            PhysicsWorld physics(engine);
            UiSystem ui(engine);
            Renderer renderer(engine);
            SceneLoader::Install(engine);
            ASSERT_TRUE(engine.LoadSceneNow(map));
            for (int i = 0; i < 30; ++i)
                engine.Frame(1.0 / 60);
            const Camera* camera = Camera::Main(engine);
            ASSERT_NE(camera, nullptr);
            const auto* vehicle = engine.GetWorld()
                                      .Find("Level/Car Origin")
                                      ->GetComponentInChildren<VehicleController>();
            ASSERT_NE(vehicle, nullptr);
            const auto* body = vehicle->GetObject().GetComponent<BoxCollider>();
            ASSERT_NE(body, nullptr);
            Vec2 min, max;
            ASSERT_TRUE(camera->ScreenRectOfBox(body->GetTransform(), body->_center, body->_size,
                                                screen, min, max));
            // The sticks' rects are on the reference canvas, 720 units high.
            min *= 720 / screen.y;
            max *= 720 / screen.y;
            ui.Layout();
            std::vector<UiSystem::StickView> sticks;
            ui.VisibleSticks(sticks);
            ASSERT_EQ(sticks.size(), 2u);
            for (const UiSystem::StickView& stick : sticks) {
                const bool apart = max.x <= stick._min.x || stick._max.x <= min.x ||
                                   max.y <= stick._min.y || stick._max.y <= min.y;
                EXPECT_TRUE(apart) << stick._stick->GetObject().Name() << " [" << stick._min.x
                                   << ", " << stick._min.y << " .. " << stick._max.x << ", "
                                   << stick._max.y << "] covers the vehicle [" << min.x << ", "
                                   << min.y << " .. " << max.x << ", " << max.y << "]";
            }
            engine.GetWorld().Clear(false);
        }
    }
}
