// The round-end panel drawn on Old Farm in a real window, in the middle of its count-up and
// finished with its payout. Set HH_SHOT_DIR to keep the pictures (tally.png, tally-payout.png)
// for a person to look at.
#include <gtest/gtest.h>

#include "game/GameManagerScript.h"
#include "player/PlayerControllerScript.h"
#include "support/WindowedScene.h"

using namespace hh;

TEST(TallyScreenshot, ThePanelUnfoldsOverTheFrozenFarmAndCountsUp) {
    std::string why;
    const std::unique_ptr<test::WindowedScene> open = test::WindowedScene::Open(640, 360, why);
    if (!open)
        GTEST_SKIP() << "screenshot test skipped: " << why;
    test::WindowedScene& scene = *open;
    Engine& engine = scene.GetEngine();
    ASSERT_TRUE(scene.Load("Old Farm"));
    GameManagerScript* manager = GameManagerScript::Instance(engine);
    ASSERT_NE(manager, nullptr);
    auto frame = [&](bool capture) { scene.Frame(capture); };
    for (int i = 0; i < 30; ++i)
        frame(false);
    // A first round won with 14 kills by weapons and 6 by the vehicle.
    manager->Tally()._killedZombiesByWeaponsCount = 14;
    manager->Tally()._killedZombiesByCarCount = 6;
    manager->EndOfRound();
    Object* canvas = engine.GetWorld().Find("Canvas");
    Text* gun = canvas->Find("RoundEnd Panel/Kill Info/Gunshot Kills")->GetComponent<Text>();
    int frames = 0;
    while (gun->GetText() != "7" && frames++ < 60 * 8)
        frame(false);
    ASSERT_EQ(gun->GetText(), "7") << "the count-up reaches half way";
    frame(true);

    int width = 0, height = 0;
    const std::vector<uint8_t>& pixels = scene.Pixels(width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 360);
    auto at = [&](float fx, float fy) {
        const uint8_t* p =
            pixels.data() +
            (size_t(fy * float(height)) * size_t(width) + size_t(fx * float(width))) * 4;
        return Vec3(p[0], p[1], p[2]);
    };
    // The panel (750 x 240 of the 1280 x 720 canvas) is dark over the farm's warm ground; its
    // header band is the game's orange.
    const Vec3 panel = at(0.5f, 0.64f);
    EXPECT_LT(panel.x + panel.y + panel.z, 150) << "panel " << panel.x << " " << panel.y;
    const Vec3 header = at(0.7f, 0.34f);
    EXPECT_GT(header.x, 180) << "header";
    EXPECT_GT(header.x, header.z + 80) << "header";
    EXPECT_EQ(engine.GetTime().TimeScale(), 0);
    scene.KeepPicture("tally.png");

    // The whole panel at the end: the payout of 20 kills and both buttons ready.
    Text* money =
        canvas->Find("RoundEnd Panel/Money Mask/Money Panel/Text Mask/Text")->GetComponent<Text>();
    Button* next = canvas->Find("RoundEnd Panel/Continue Button")->GetComponent<Button>();
    frames = 0;
    while (!next->Interactable() && frames++ < 60 * 12)
        frame(false);
    ASSERT_TRUE(next->Interactable()) << "the tally ends with its buttons";
    for (int i = 0; i < 40; ++i)  // the payout panels and buttons finish unfolding
        frame(false);
    frame(true);
    EXPECT_EQ(money->GetText(), "100");
    EXPECT_EQ(canvas->Find("RoundEnd Panel/Spares Mask/Spares Panel/Text Mask/Text")
                  ->GetComponent<Text>()
                  ->GetText(),
              "1");
    scene.KeepPicture("tally-payout.png");
}
