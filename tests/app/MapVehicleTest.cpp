// Every map parks a vehicle the player can take: the HUD button is bound to getting in, and the
// vehicle stands on its wheels under "Level/Car Origin".
#include <gtest/gtest.h>

#include "app/RegisterComponents.h"
#include "platform/assets/Assets.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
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
