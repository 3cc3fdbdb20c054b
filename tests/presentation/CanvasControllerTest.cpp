// The HUD gauges: both images of a gauge show the same clamped fraction.
#include <gtest/gtest.h>

#include "presentation/CanvasControllerScript.h"

using namespace hh;

namespace {
// Builds a small canvas by hand, with two images in each of three groups, so the setters can be
// tested without a scene file. Tests call the setters and read the fill amounts back by path.
struct Gauges : testing::Test {
    Engine engine;
    CanvasControllerScript* hud = nullptr;
    Image* Bar(const char* path) { return engine.GetWorld().Find(path)->GetComponent<Image>(); }
    void SetUp() override {
        World& world = engine.GetWorld();
        Object* canvas = world.CreateObject("Canvas");
        // Kept inactive until the groups, bars and script are all in place, so the script cannot
        // start before there are bars to find.
        canvas->SetActive(false);
        for (const char* group : {"HealthBars", "AmmoBars", "VehicleFuelBars"}) {
            Object* g = world.CreateObject(group, canvas);
            for (const char* bar : {"Bar 1", "Bar 2"}) {
                Object* b = world.CreateObject(bar, g);
                b->AddComponent<RectTransform>();
                b->AddComponent<Image>();
            }
        }
        hud = canvas->AddComponent<CanvasControllerScript>();
        canvas->SetActive(true);
        engine.Frame(1.0 / 60);  // the start step finds the bars
    }
};
}  // namespace

TEST_F(Gauges, EachSetterFillsBothImagesClamped) {
    ASSERT_EQ(CanvasControllerScript::Instance(engine), hud);
    struct Case {
        float value, shown;
    };
    // Neighbouring cases show different fractions, so a setter that did nothing would fail on the
    // next case. Values outside 0 to 1 stop at the nearer end: -0.3 shows 0 and 1.7 shows 1.
    const Case cases[] = {{0.5f, 0.5f}, {-0.3f, 0}, {1.7f, 1}, {0, 0}, {1, 1}, {0.25f, 0.25f}};
    struct Gauge {
        // Lambdas without captures convert to plain function pointers, which lets one loop cover
        // all three setters.
        void (*set)(CanvasControllerScript&, float);
        const char* group;
    };
    const Gauge gauges[] = {
        {[](CanvasControllerScript& h, float v) { h.SetHealthValue(v); }, "Canvas/HealthBars"},
        {[](CanvasControllerScript& h, float v) { h.SetAmmoValue(v); }, "Canvas/AmmoBars"},
        {[](CanvasControllerScript& h, float v) { h.SetFuelValue(v); }, "Canvas/VehicleFuelBars"},
    };
    for (const Gauge& gauge : gauges) {
        for (const Case& c : cases) {
            gauge.set(*hud, c.value);
            const std::string g = gauge.group;
            EXPECT_FLOAT_EQ(Bar((g + "/Bar 1").c_str())->FillAmount(), c.shown)
                << g << " " << c.value;
            EXPECT_FLOAT_EQ(Bar((g + "/Bar 2").c_str())->FillAmount(), c.shown)
                << g << " " << c.value;
        }
    }
    // The other gauges keep their own values.
    hud->SetHealthValue(0.4f);
    // Set after the health value, so an ammo call that also wrote to the health bars would leave
    // 0.9 there.
    hud->SetAmmoValue(0.9f);
    EXPECT_FLOAT_EQ(Bar("Canvas/HealthBars/Bar 1")->FillAmount(), 0.4f);
}

TEST_F(Gauges, AHiddenGaugeStillTakesItsValue) {
    Object* ammo = engine.GetWorld().Find("Canvas/AmmoBars");
    ammo->SetActive(false);
    // The bars were found at the start step, while the group was active, and the value must reach
    // them even though the group is now off.
    hud->SetAmmoValue(0.3f);
    ammo->SetActive(true);
    EXPECT_FLOAT_EQ(Bar("Canvas/AmmoBars/Bar 2")->FillAmount(), 0.3f);
}
