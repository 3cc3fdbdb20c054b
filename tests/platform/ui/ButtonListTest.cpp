#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "UiTestKit.h"

using namespace hh;
using namespace hh::test;

// The buttons the canvas lists for outside scripts: each on the 1280x720 reference canvas, as
// input scripts place their pointers, whatever the real screen, and pressable only when a tap
// at its centre would press it.
TEST(UiButtonListTest, ButtonsOnScreenAreListedOnTheReferenceCanvasWithWhetherTheyPress) {
    UiRig rig;
    rig._input.SetScreenSize({2560, 1440});
    Object* canvas = rig.MakeCanvas();
    auto button = [&](const char* name, Vec2 position, bool interactable) {
        Object* o =
            AddRect(rig.GetWorld(), canvas, name, {{0, 0}, {0, 0}, {0, 0}, position, {200, 100}});
        o->AddComponent<Image>();
        o->AddComponent<Button>()->SetInteractable(interactable);
        return o;
    };
    button("Go", {100, 50}, true);
    button("Locked", {400, 50}, false);
    button("Covered", {700, 50}, true);
    button("Off Screen", {2000, 50}, true);
    Object* cover =
        AddRect(rig.GetWorld(), canvas, "Cover", {{0, 0}, {0, 0}, {0, 0}, {650, 0}, {300, 300}});
    cover->AddComponent<Image>();
    rig.Frame();

    nlohmann::json report;
    rig._engine.Report().Fill(report);
    const nlohmann::json& buttons = report["canvas"]["buttons"];
    ASSERT_EQ(buttons.size(), 3u) << buttons.dump();
    struct Expected {
        const char* name;
        float x;
        bool pressable;
    };
    const Expected expected[] = {
        {"Go", 100, true}, {"Locked", 400, false}, {"Covered", 700, false}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(buttons[i]["name"], expected[i].name);
        EXPECT_EQ(buttons[i]["path"], std::string("Canvas/") + expected[i].name);
        EXPECT_EQ(buttons[i]["pressable"], expected[i].pressable);
        // y down from the top: a 100-unit button 50 units above the bottom edge.
        const std::vector<float> rect = buttons[i]["rect"];
        EXPECT_NEAR(rect[0], expected[i].x, 0.01);
        EXPECT_NEAR(rect[1], 720 - 150, 0.01);
        EXPECT_NEAR(rect[2], 200, 0.01);
        EXPECT_NEAR(rect[3], 100, 0.01);
    }
}
