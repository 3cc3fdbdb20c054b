// Bystanders: a random action now and then, pulsed for exactly one frame.
#include <gtest/gtest.h>

#include <map>

#include "app/RegisterComponents.h"
#include "enemies/NormalNPCScript.h"
#include "platform/animation/Animation.h"
#include "platform/assets/Assets.h"

using namespace hh;

namespace {
// Reads "npcAction" after the animator has run, as the animator sees it.
struct PulseProbe : Component {
    // Set by Probe before any frame runs; LateUpdate uses it without a check.
    Animator* _animator = nullptr;
    std::vector<std::pair<double, int>> _pulses;  // game time, value
    int _framesAtValue = 0;
    // A length is stored only when the value is back at 0, so a pulse still going on at the end of
    // a run is in _pulses but not here.
    std::vector<int> _pulseLengths;
    // Finds pulses by their edges. The values 0, 2, 0 over three frames give one pulse of value 2
    // and length 1; 1 followed directly by 2 would count as a single pulse of length 2.
    void LateUpdate() override {
        const int v = _animator->GetInteger("npcAction");
        if (v != 0) {
            if (_framesAtValue == 0)
                _pulses.emplace_back(GetEngine().GetTime().GameTime(), v);
            ++_framesAtValue;
        } else if (_framesAtValue > 0) {
            _pulseLengths.push_back(_framesAtValue);
            _framesAtValue = 0;
        }
    }
};

struct Bystanders : testing::Test {
    Engine engine;
    PulseProbe* farmer = nullptr;
    PulseProbe* idler = nullptr;
    void SetUp() override {
        RegisterAllComponents();
        Paths::SetAssetsDir(HH_TEST_FIXTURES_DIR);
        // Seeded before the scene loads, so that draws made while it starts also come from the
        // fixed sequence and the counts repeat from run to run.
        engine.GetRandom().Seed(5);
        SceneLoader::Install(engine);
        ASSERT_TRUE(engine.LoadSceneNow("Bystanders"));
        farmer = Probe("Farmer");
        idler = Probe("Idler");
    }
    PulseProbe* Probe(const char* name) {
        Object* o = engine.GetWorld().Find(name);
        auto* probe = o->AddComponent<PulseProbe>();
        probe->_animator = o->GetComponent<Animator>();
        return probe;
    }
    // Steps of 0.05 s keep the long runs cheap: 3000 s take about 60000 frames.
    void Run(double seconds, double frame = 0.05) {
        for (int i = 0, n = int(seconds / frame); i < n; ++i)
            engine.Frame(frame);
    }
};
}  // namespace

TEST_F(Bystanders, DrawsOneMoreValueThanActionsAndPulsesOneFrame) {
    Run(3000);
    // Waits of 4 to 12 s average 8, so 3000 s should hold about 375 pulses; 250 leaves ample room
    // for chance.
    ASSERT_GT(farmer->_pulses.size(), 250u);
    std::map<int, int> counts;
    for (const auto& [t, v] : farmer->_pulses)
        ++counts[v];
    EXPECT_EQ(counts.size(), 3u) << "values 1, 2 and 3";
    for (const auto& [v, n] : counts) {
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 3);
        // Each value may take between about 0.25 and 0.41 of the pulses.
        EXPECT_NEAR(double(n) / farmer->_pulses.size(), 1.0 / 3, 0.08) << "value " << v;
    }
    for (int length : farmer->_pulseLengths)
        EXPECT_EQ(length, 1);
    // Whole seconds from 4 to 12 between draws, plus the two frames of the pulse itself.
    for (size_t i = 1; i < farmer->_pulses.size(); ++i) {
        const double gap = farmer->_pulses[i].first - farmer->_pulses[i - 1].first;
        EXPECT_GE(gap, 4.0 - 1e-6);
        // The slack of 0.15 is three frames of 0.05 s.
        EXPECT_LE(gap, 12.0 + 0.15);
    }
    EXPECT_TRUE(idler->_pulses.empty()) << "no actions: never acts";
}

TEST_F(Bystanders, StandsStillWhilePausedAndForGoodOnceDeactivated) {
    // Frames still run at time scale 0, but game time stands still, so no wait can end.
    engine.GetTime().SetTimeScale(0);
    Run(60);
    EXPECT_TRUE(farmer->_pulses.empty());
    engine.GetTime().SetTimeScale(1);
    // 30 s is well over the longest wait of 12 s, so at least one pulse is due.
    Run(30);
    ASSERT_FALSE(farmer->_pulses.empty());

    Object* o = engine.GetWorld().Find("Farmer");
    o->SetActive(false);
    o->SetActive(true);
    // Counted after the object is active again: had its waits restarted, the next 60 s would bring
    // several more pulses.
    const size_t before = farmer->_pulses.size();
    Run(60);
    EXPECT_EQ(farmer->_pulses.size(), before) << "the start step does not run again";
}
