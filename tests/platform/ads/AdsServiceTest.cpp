/*
 * Drives an adverts service through a real engine with a provider that either gives a preset
 * answer or plays a timed house advert. A test picks the provider with Use(), asks with Show() and
 * then runs Frames(), because answers come out of the frame loop and not out of the request. They
 * land in the asking component's list or, where that component is destroyed, in a local flag that
 * must stay false. Use() has to come first: until then there is no service and no asker.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

using namespace hh;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A component that asks for adverts and writes down every result it is given.
class Asker : public Component {
public:
    std::vector<AdResult> _results;
};

// The service is declared after the engine it is built on, so it is destroyed first. _asker is
// borrowed from the world and must not be followed once its object is gone.
struct AdsFixture : ::testing::Test {
    Engine _engine;
    std::unique_ptr<AdsService> _ads;
    Asker* _asker = nullptr;

    void Use(std::unique_ptr<AdProvider> provider) {
        _ads = std::make_unique<AdsService>(_engine, std::move(provider));
        _asker = _engine.GetWorld().CreateObject("Game Manager")->AddComponent<Asker>();
    }
    // The callback captures the fixture and reads _asker when the answer arrives, not when the
    // advert is requested.
    bool Show() {
        return _ads->Show("rewardedVideo", *_asker,
                          [this](AdResult r) { _asker->_results.push_back(r); });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            _engine.Frame(kFrame);
    }
    // The cast is unchecked, so this is valid only after Use() was given a HouseAdvertProvider.
    HouseAdvertProvider& House() { return static_cast<HouseAdvertProvider&>(_ads->Provider()); }
};

}  // namespace

TEST_F(AdsFixture, FixedAnswersArriveOnceFromTheFrameLoopNeverInsideShow) {
    const std::optional<AdResult> answers[] = {AdResult::Failed, AdResult::Skipped,
                                               AdResult::Finished};
    for (const auto& answer : answers) {
        SCOPED_TRACE(AdResultName(*answer));
        // The loop reuses one fixture, so the last round's asker is cleared out. Use() then builds
        // a new service, which is why _shown is 1 in each round and not 1, 2, 3.
        _engine.GetWorld().Clear(false);
        Use(std::make_unique<FixedAnswerAdProvider>(answer));
        ASSERT_TRUE(_ads->IsReady("rewardedVideo"));
        ASSERT_TRUE(Show());
        EXPECT_TRUE(_asker->_results.empty());
        EXPECT_FALSE(_ads->IsReady("rewardedVideo")) << "one advert at a time";
        // The refused request must leave no trace either: the list holds exactly one result
        // afterwards.
        EXPECT_FALSE(Show());
        Frames(3);
        ASSERT_EQ(_asker->_results.size(), 1u);
        EXPECT_EQ(_asker->_results[0], *answer);
        EXPECT_EQ(_ads->GetCounts()._shown, 1u);
        EXPECT_TRUE(_ads->IsReady("rewardedVideo")) << "ready again for the next death";
    }
}

TEST_F(AdsFixture, WithoutAnAdvertNothingIsShownOrAnswered) {
    Use(std::make_unique<FixedAnswerAdProvider>(std::nullopt));
    EXPECT_EQ(_ads->Provider().Name(), "none");
    EXPECT_FALSE(_ads->IsReady("rewardedVideo"));
    EXPECT_FALSE(Show());
    Frames(5);
    EXPECT_TRUE(_asker->_results.empty());
    EXPECT_EQ(_ads->GetCounts()._shown, 0u);
}

TEST_F(AdsFixture, TheHouseAdvertFinishesAfterItsCountdownInRealTimeWhileTheGameIsFrozen) {
    Use(std::make_unique<HouseAdvertProvider>(2.0f));
    _engine.GetTime().SetTimeScale(0);
    ASSERT_TRUE(Show());
    ASSERT_NE(House().Card(), nullptr);
    EXPECT_NE(House().Card()->GetComponent<Canvas>(), nullptr);
    Frames(110);  // 1.83 s: still counting down
    EXPECT_TRUE(_asker->_results.empty());
    EXPECT_NEAR(House().SecondsLeft(), 2.0f - 110 * kFrame, 0.02);
    // 125 frames make 2.08 s, just past the 2 s countdown.
    Frames(15);
    ASSERT_EQ(_asker->_results.size(), 1u);
    EXPECT_EQ(_asker->_results[0], AdResult::Finished);
    Frames(1);
    EXPECT_EQ(_engine.GetWorld().Find("House Advert"), nullptr) << "the card is taken away";
}

TEST_F(AdsFixture, ClosingTheHouseAdvertEarlyIsASkip) {
    Use(std::make_unique<HouseAdvertProvider>(5.0f));
    ASSERT_TRUE(Show());
    // Half a second of a five second countdown, so the result below can only come from the button.
    Frames(30);
    Object* close = _engine.GetWorld().Find("House Advert/Card/Close Button");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetComponent<Button>()->_key, "Escape");
    close->GetComponent<Button>()->Press();
    Frames(1);
    ASSERT_EQ(_asker->_results.size(), 1u);
    EXPECT_EQ(_asker->_results[0], AdResult::Skipped);
    EXPECT_EQ(_ads->GetCounts()._skipped, 1u);
}

TEST_F(AdsFixture, AResultWhoseAskerIsGoneIsDroppedNotDelivered) {
    Use(std::make_unique<FixedAnswerAdProvider>(AdResult::Finished));
    // A local flag is used instead of Show(), whose callback would write through the destroyed
    // asker.
    bool delivered = false;
    ASSERT_TRUE(_ads->Show("rewardedVideo", *_asker, [&](AdResult) { delivered = true; }));
    _engine.GetWorld().DestroyImmediate(&_asker->GetObject());
    Frames(3);
    EXPECT_FALSE(delivered);
    EXPECT_EQ(_ads->GetCounts()._dropped, 1u);
}

TEST_F(AdsFixture, LeavingTheSceneWhileTheHouseAdvertShowsDropsItsResult) {
    Use(std::make_unique<HouseAdvertProvider>(0.5f));
    bool delivered = false;
    ASSERT_TRUE(_ads->Show("rewardedVideo", *_asker, [&](AdResult) { delivered = true; }));
    _engine.GetWorld().Clear(false);
    _ads->OnSceneUnloaded();
    // 60 frames are 1 s, twice the countdown, so an advert that outlived the scene would have had
    // time to answer.
    Frames(60);
    EXPECT_FALSE(delivered);
    EXPECT_FALSE(_ads->IsShowing());
    EXPECT_TRUE(_ads->IsReady("rewardedVideo"));
}
