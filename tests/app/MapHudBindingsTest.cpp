// Every map's HUD works as the farm's does: each canvas button of a later map is bound to the
// same operations of the same objects, so a button added to the farm's HUD (pause, exit, the
// death panel's choices) cannot be forgotten on another map.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/RegisterComponents.h"
#include "platform/assets/Assets.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"

using namespace hh;

namespace {

// Button path under the canvas -> "object path: operation" of each binding, in order.
using Bindings = std::map<std::string, std::vector<std::string>>;

Bindings HudBindingsOf(const char* map) {
    InputSystem input(InputSystem::Mode::Headless);
    Engine engine;
    engine.AddSystem(&input);
    PhysicsWorld physics(engine);
    SceneLoader::Install(engine);
    Bindings bindings;
    if (!engine.LoadSceneNow(map)) {
        ADD_FAILURE() << map << " did not load";
        return bindings;
    }
    Object* canvas = engine.GetWorld().Find("Canvas");
    if (!canvas) {
        ADD_FAILURE() << map << " has no canvas";
        return bindings;
    }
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
    engine.GetWorld().Clear(false);
    return bindings;
}

}  // namespace

TEST(MapHudBindings, EveryLaterMapBindsItsButtonsAsTheFarmDoes) {
    RegisterAllComponents();
    Paths::SetAssetsDir(HH_TEST_ASSETS_DIR);
    const Bindings farm = HudBindingsOf("Old Farm");
    ASSERT_FALSE(farm.empty());
    for (const char* map : {"Gas Station", "Night City"}) {
        SCOPED_TRACE(map);
        const Bindings other = HudBindingsOf(map);
        for (const auto& [button, calls] : farm) {
            const auto found = other.find(button);
            ASSERT_NE(found, other.end()) << "no button " << button;
            EXPECT_EQ(found->second, calls) << "button " << button;
        }
        EXPECT_EQ(other.size(), farm.size());
    }
}
