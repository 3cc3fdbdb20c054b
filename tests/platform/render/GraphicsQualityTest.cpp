/*
 * Checks that each quality level survives the trip to its name and back, and that the low preset
 * renders below the high one's full resolution.
 */
#include <gtest/gtest.h>

#include "platform/render/GraphicsQuality.h"

using namespace hh;

TEST(GraphicsQualityTest, NamesReadBackAndPresetsGiveUpWorkFromHighToLow) {
    for (GraphicsQuality q :
         {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High}) {
        GraphicsQuality back;
        ASSERT_TRUE(ParseQuality(QualityName(q), back));
        EXPECT_EQ(back, q);
    }
    GraphicsQuality unused;
    // Matching is case-sensitive: the capitalised name is refused, as is an empty one.
    EXPECT_FALSE(ParseQuality("High", unused));
    EXPECT_FALSE(ParseQuality("", unused));
    const QualityPreset &low = PresetFor(GraphicsQuality::Low),
                        &high = PresetFor(GraphicsQuality::High);
    EXPECT_TRUE(high._shadows && high._patterns);
    EXPECT_EQ(high._resolutionScale, 1.0f);
    // Equal light limits pass here, whereas the scale must be strictly below 1.
    EXPECT_LE(low._maxPointLights, high._maxPointLights);
    EXPECT_LT(low._resolutionScale, 1.0f);
}
