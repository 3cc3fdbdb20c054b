// The engine's own bookkeeping: systems leave it when they are destroyed, and the error log
// stays bounded however often an error repeats.
#include <memory>
#include <string>

#include "CoreTestSupport.h"

using namespace hh;

namespace {
struct Counts {
    int renders = 0, unloads = 0;
};
struct Leaving : EngineSystem {
    Counts* _counts;
    explicit Leaving(Counts* counts) : _counts(counts) {}
    void Render() override { ++_counts->renders; }
    void OnSceneUnloaded() override { ++_counts->unloads; }
};
struct Staying : Leaving {
    using Leaving::Leaving;
};
}  // namespace

TEST(EngineSystems, ASystemDestroyedBeforeOrAfterItsEngineLeavesNoDanglingEntry) {
    Counts stayed, left;
    auto outliving = std::make_unique<Staying>(&stayed);
    {
        Engine engine;
        engine.SetSceneLoader([](Engine&, const std::string&) { return true; });
        engine.AddSystem(outliving.get());
        engine.AddSystem(outliving.get());  // once is enough
        auto leaving = std::make_unique<Leaving>(&left);
        engine.AddSystem(leaving.get());
        engine.Frame(0.02);
        leaving.reset();
        EXPECT_EQ(engine.FindSystem<Leaving>(), outliving.get()) << "only the one still alive";
        engine.Frame(0.02);
        EXPECT_TRUE(engine.LoadSceneNow("Next"));
        EXPECT_EQ(left.renders, 1);
        EXPECT_EQ(left.unloads, 0);
        EXPECT_EQ(stayed.renders, 2);
        EXPECT_EQ(stayed.unloads, 1);

        // Taken out by hand, then destroyed: nothing more to do.
        auto removed = std::make_unique<Leaving>(&left);
        engine.AddSystem(removed.get());
        engine.RemoveSystem(removed.get());
        removed.reset();
        engine.Frame(0.02);
        EXPECT_EQ(left.renders, 1);
    }
    outliving.reset();  // after its engine: must not reach back into it
}

TEST(Log, KeepsTheFirstErrorsAndCountsTheRest) {
    Log::ClearErrors();
    const size_t extra = 50;
    for (size_t i = 0; i < Log::kMaxKeptErrors + extra; ++i)
        Log::Error("repeated " + std::to_string(i));
    ASSERT_EQ(Log::Errors().size(), Log::kMaxKeptErrors);
    EXPECT_EQ(Log::Errors().front(), "repeated 0");
    EXPECT_EQ(Log::Errors().back(), "repeated " + std::to_string(Log::kMaxKeptErrors - 1));
    EXPECT_EQ(Log::DroppedErrorCount(), extra);
    Log::ClearErrors();
    EXPECT_EQ(Log::DroppedErrorCount(), 0u);
    Log::Error("after a clear");
    EXPECT_EQ(Log::Errors(), std::vector<std::string>{"after a clear"});
    Log::ClearErrors();
}
