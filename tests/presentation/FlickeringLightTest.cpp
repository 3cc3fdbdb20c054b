// Flickering lights: the range and rhythm of the flicker, pausing, stopping and the error line.
#include <gtest/gtest.h>

#include <set>

#include "presentation/FlickeringLightScript.h"

using namespace hh;

namespace {
struct Flicker : testing::Test {
    Engine engine;
    Light* light = nullptr;
    FlickeringLightScript* flicker = nullptr;
    void SetUp() override {
        Log::ClearErrors();
        Object* lamp = engine.GetWorld().CreateObject("Lamp");
        lamp->SetActive(false);
        light = lamp->AddComponent<Light>();
        light->SetIntensity(1);
        flicker = lamp->AddComponent<FlickeringLightScript>();
        lamp->SetActive(true);
    }
    // Intensities seen at the end of each frame.
    std::vector<float> Run(int frames, double dt = 1.0 / 60) {
        std::vector<float> seen;
        for (int i = 0; i < frames; ++i) {
            engine.Frame(dt);
            seen.push_back(light->Intensity());
        }
        return seen;
    }
};
}  // namespace

TEST_F(Flicker, DefaultsGiveANewValueAroundTheBaseEveryTenthOfASecond) {
    const std::vector<float> seen = Run(600);  // 10 s
    std::set<float> values(seen.begin(), seen.end());
    for (float v : seen) {
        EXPECT_GE(v, 0.8f - 1e-5f);
        EXPECT_LE(v, 1.2f + 1e-5f);
    }
    // One change per 0.1 s: about 100 distinct values over 10 s, none in between.
    EXPECT_NEAR(double(values.size()), 100, 3);
    int changes = 0;
    for (size_t i = 1; i < seen.size(); ++i)
        changes += seen[i] != seen[i - 1];
    EXPECT_NEAR(changes, 100, 3);
    EXPECT_GT(*values.rbegin() - *values.begin(), 0.3f) << "the whole range is used";
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(Flicker, AWeakStrengthMovesOnlyPartOfTheWay) {
    flicker->Strength = 3;  // 3 x 1/60: a twentieth of the way per change
    std::vector<float> seen = Run(120);
    seen.insert(seen.begin(), 1.0f);
    for (size_t i = 1; i < seen.size(); ++i) {
        // Each change covers a twentieth of the way to a target within 0.2 of the base.
        const float before = seen[i - 1];
        EXPECT_LE(std::abs(seen[i] - before), 0.05f * (0.2f + std::abs(before - 1)) + 1e-5f);
        EXPECT_NEAR(seen[i], 1, 0.2f);
    }
    EXPECT_NE(seen.front(), seen.back());
}

TEST_F(Flicker, PausedStoppedAndRestarted) {
    engine.GetTime().SetTimeScale(0);
    const float still = light->Intensity();
    for (float v : Run(60))
        EXPECT_EQ(v, still) << "paused: the light stays still";
    engine.GetTime().SetTimeScale(1);

    flicker->StopFlickering = true;
    Run(10);  // the routine ends at its next change
    const float stopped = light->Intensity();
    for (float v : Run(60))
        EXPECT_EQ(v, stopped) << "stopped where it was";
    EXPECT_FALSE(flicker->_flickering);

    flicker->StopFlickering = false;
    const std::vector<float> again = Run(60);
    EXPECT_NE(again.back(), stopped);
    for (float v : again)
        EXPECT_NEAR(v, 1, 0.2f + 1e-5f) << "around the same base";
}

TEST(FlickerWithoutLight, LogsItsErrorOnceAndDoesNothing) {
    Log::ClearErrors();
    Engine engine;
    engine.GetWorld().CreateObject("Torch")->AddComponent<FlickeringLightScript>();
    for (int i = 0; i < 30; ++i)
        engine.Frame(1.0 / 60);
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_EQ(Log::Errors()[0],
              "Flicker script must have a Light Component on the same GameObject.");
}
