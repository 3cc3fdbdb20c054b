// The later maps play as the farm does: each places the one map HUD (the MapHud prefab, whose
// scene overrides bind its buttons) and none re-binds a button of it, so a button added to the
// HUD (pause, exit, the death panel's choices) works on every map; and the game manager drops the
// same bonuses as often and hands out the same vehicles, which the garage and the armoury list in
// the same order.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/RegisterComponents.h"
#include "game/GameManagerScript.h"
#include "platform/assets/Assets.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "support/DataFolder.h"

using namespace hh;

namespace {

// Button path under the canvas -> "object path: operation" of each binding, in order.
using Bindings = std::map<std::string, std::vector<std::string>>;

// What a map's game manager is given to play with.
struct ManagerSetup {
    std::vector<std::string> _bonuses;
    std::vector<std::string> _cars;
    float _minBonusWait = 0, _maxBonusWait = 0;
    size_t _clips = 0;
    bool operator==(const ManagerSetup&) const = default;
};

struct MapContent {
    Bindings _hud;
    ManagerSetup _setup;
};

std::vector<std::string> NamesOf(const std::vector<Handle<Object>>& templates) {
    std::vector<std::string> names;
    for (const Handle<Object>& t : templates)
        names.push_back(t.Get() ? t.Get()->Name() : "(none)");
    return names;
}

MapContent ContentOf(const char* map) {
    const test::DataFolder data("hh-map-content");
    Engine engine;
    InputSystem input(engine, InputSystem::Mode::Headless);
    PhysicsWorld physics(engine);
    SceneLoader::Install(engine);
    MapContent content;
    if (!engine.LoadSceneNow(map)) {
        ADD_FAILURE() << map << " did not load";
        return content;
    }
    World& world = engine.GetWorld();
    if (Object* manager = world.Find("Game Manager"))
        if (const auto* game = manager->GetComponent<GameManagerScript>())
            content._setup = {NamesOf(game->_bonuses), NamesOf(game->_carsTemplates),
                              game->_minBonusWaitTime, game->_maxBonusWaitTime,
                              game->_clips.size()};
    Object* canvas = world.Find("Canvas");
    if (!canvas) {
        ADD_FAILURE() << map << " has no canvas";
        return content;
    }
    Bindings& bindings = content._hud;
    std::vector<Button*> buttons;
    canvas->GetComponentsInChildren<Button>(buttons, true);
    const std::string prefix = canvas->Path() + "/";
    for (Button* button : buttons) {
        std::vector<std::string>& calls =
            bindings[button->GetObject().Path().substr(prefix.size())];
        for (const UiCall& call : button->_onClick) {
            const Component* target = call._component.Get();
            calls.push_back((target ? target->GetObject().Path() : std::string("(gone)")) + ": " +
                            (call._operation ? call._operation->_name : std::string("(none)")));
        }
    }
    world.Clear(false);
    return content;
}

}  // namespace

TEST(MapsPlayLikeTheFarm, HudButtonsAreBoundAsTheFarmsAre) {
    RegisterAllComponents();
    Paths::SetAssetsDir(HH_TEST_ASSETS_DIR);
    const Bindings farm = ContentOf("Old Farm")._hud;
    ASSERT_FALSE(farm.empty());
    // The prefab's wiring reaches the scene's own objects.
    EXPECT_EQ(farm.at("RoundEnd Panel/Continue Button"),
              std::vector<std::string>{"Game Manager: NextRound"});
    EXPECT_EQ(farm.at("InteractWithVehicle"),
              std::vector<std::string>{"Player Root/Player: InteractWithAuto"});
    for (const char* map : {"Gas Station", "Night City"}) {
        SCOPED_TRACE(map);
        const Bindings other = ContentOf(map)._hud;
        for (const auto& [button, calls] : farm) {
            const auto found = other.find(button);
            ASSERT_NE(found, other.end()) << "no button " << button;
            EXPECT_EQ(found->second, calls) << "button " << button;
        }
        EXPECT_EQ(other.size(), farm.size());
    }
}

TEST(MapsPlayLikeTheFarm, GameManagersDropAndHandOutTheSame) {
    RegisterAllComponents();
    Paths::SetAssetsDir(HH_TEST_ASSETS_DIR);
    const ManagerSetup farm = ContentOf("Old Farm")._setup;
    ASSERT_FALSE(farm._bonuses.empty());
    ASSERT_FALSE(farm._cars.empty());
    for (const char* map : {"Gas Station", "Night City"}) {
        SCOPED_TRACE(map);
        const ManagerSetup other = ContentOf(map)._setup;
        EXPECT_EQ(other._bonuses, farm._bonuses);
        EXPECT_EQ(other._cars, farm._cars);
        EXPECT_EQ(other._minBonusWait, farm._minBonusWait);
        EXPECT_EQ(other._maxBonusWait, farm._maxBonusWait);
        EXPECT_EQ(other._clips, farm._clips);
    }
}
