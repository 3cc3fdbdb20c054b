#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "platform/assets/Assets.h"

using namespace hh;
using namespace hh::test;

// The packaged HUD prefab: gauges in the top-left corner at half fill, the sticks in the lower
// corners and the round text centred, on a 16:9, a 19.5:9 and a 4:3 screen.
TEST(ShowcaseHud, StaysAnchoredToItsEdgesAndDrives) {
    RegisterUiComponents();
    Paths::SetAssetsDir(HH_TEST_ASSETS_DIR);
    UiRig rig;
    ASSERT_TRUE(SceneLoader::LoadSceneText(
        rig._engine, R"({"objects": [{"prefab": "ShowcaseHud", "name": "Canvas"}]})",
        "showcase.json"))
        << (Log::Errors().empty() ? "" : Log::Errors().back());
    World& w = rig.GetWorld();
    auto rectOf = [&](const char* path) { return w.Find(path)->GetComponent<RectTransform>(); };

    for (const Vec2 screen : {Vec2(1280, 720), Vec2(2340, 1080), Vec2(1024, 768)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        const float s = screen.y / 720;
        rig._input.SetScreenSize(screen);
        rig.Frame();
        EXPECT_NEAR(rectOf("Canvas/HealthBars")->ScreenMin().x, 20 * s, 0.01f);
        EXPECT_NEAR(rectOf("Canvas/HealthBars")->ScreenMin().y, 20 * s, 0.01f);
        EXPECT_NEAR(rectOf("Canvas/Joystick 1")->ScreenMin().x, 60 * s, 0.01f);
        EXPECT_NEAR(rectOf("Canvas/Joystick 1")->ScreenMax().y, screen.y - 60 * s, 0.01f);
        EXPECT_NEAR(rectOf("Canvas/Joystick 2")->ScreenMax().x, screen.x - 60 * s, 0.01f);
        EXPECT_NEAR(rectOf("Canvas/Joystick 2")->ScreenMax().y, screen.y - 60 * s, 0.01f);
        EXPECT_NEAR(rectOf("Canvas/Round Text")->ScreenCenter().x, screen.x / 2, 0.01f);
        EXPECT_NEAR(rectOf("Canvas/Pause Section/Pause Button")->ScreenMax().x, screen.x - 20 * s,
                    0.01f);

        // Each gauge bar is drawn over half its rect.
        for (const char* bar : {"Canvas/HealthBars/Bar 1", "Canvas/AmmoBars/Bar 2"}) {
            const RectTransform* r = rectOf(bar);
            bool found = false;
            for (const Quad2D& q : rig._renderer._quads) {
                if (q._min != r->ScreenMin())
                    continue;
                found = true;
                EXPECT_NEAR(q._max.x - q._min.x, (r->ScreenMax().x - r->ScreenMin().x) / 2, 0.01f);
            }
            EXPECT_TRUE(found) << bar;
        }
        EXPECT_FALSE(w.Find("Canvas/VehicleFuelBars")->ActiveInHierarchy());
    }

    // The right stick grabbed and pushed past its rim, up, on the 4:3 screen.
    const Vec2 centre = rectOf("Canvas/Joystick 2")->ScreenCenter();
    rig.Down(5, centre + Vec2(10, 0));
    rig.Frame();
    rig.Move(5, centre + Vec2(0, -300));
    rig.Frame();
    EXPECT_NEAR(rig._input.GetAxisRaw("Vertical 2"), 1.0f, 1e-4f);
    EXPECT_NEAR(rig._input.GetAxisRaw("Horizontal 2"), 0.0f, 1e-4f);
}
