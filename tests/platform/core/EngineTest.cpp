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
    static constexpr ServerKind kKind = ServerKind::Audio;
    Counts* _counts;
    Leaving(Engine& engine, Counts* counts) : EngineSystem(engine, kKind), _counts(counts) {}
    void Render() override { ++_counts->renders; }
    void OnSceneUnloaded() override { ++_counts->unloads; }
};
// Notes the order the servers run in within each phase.
struct Recording : EngineSystem {
    std::string* _log;
    char _name;
    Recording(Engine& engine, ServerKind kind, char name, std::string* log)
        : EngineSystem(engine, kind), _log(log), _name(name) {}
    void PollInput() override { *_log += _name; }
    void Render() override { *_log += char(_name - 'A' + 'a'); }
};
}  // namespace

TEST(EngineSystems, ASystemDestroyedBeforeOrAfterItsEngineLeavesNoDanglingEntry) {
    Counts stayed, left;
    std::unique_ptr<Leaving> outliving;
    {
        Engine engine;
        engine.SetSceneLoader([](Engine&, const std::string&) { return true; });
        auto leaving = std::make_unique<Leaving>(engine, &left);
        EXPECT_EQ(engine.Server<Leaving>(), leaving.get());
        engine.Frame(0.02);
        leaving.reset();
        EXPECT_EQ(engine.Server<Leaving>(), nullptr)
            << "a destroyed server is gone from its engine";
        engine.Frame(0.02);

        outliving = std::make_unique<Leaving>(engine, &stayed);
        EXPECT_EQ(outliving->JoinedEngine(), &engine);
        engine.Frame(0.02);
        EXPECT_TRUE(engine.LoadSceneNow("Next"));
        EXPECT_EQ(left.renders, 1);
        EXPECT_EQ(left.unloads, 0);
        EXPECT_EQ(stayed.renders, 1);
        EXPECT_EQ(stayed.unloads, 1);
    }
    EXPECT_EQ(outliving->JoinedEngine(), nullptr);
    outliving.reset();  // after its engine: must not reach back into it
}

TEST(EngineSystems, ServersRunInTheEnginesOrderWhateverOrderTheyWereMadeIn) {
    // Made backwards: the canvas first, input last. Each phase still runs input first and the
    // canvas last, so the canvas routes this frame's pointers and draws over the world.
    Engine engine;
    std::string log;
    Recording ui(engine, ServerKind::Ui, 'U', &log);
    Recording renderer(engine, ServerKind::Renderer, 'R', &log);
    Recording physics(engine, ServerKind::Physics, 'P', &log);
    Recording input(engine, ServerKind::Input, 'I', &log);
    engine.Frame(0.02);
    EXPECT_EQ(log, "IPRUipru");
}

TEST(EngineSystems, TwoEnginesKeepTheirOwnServersAndHandles) {
    Engine a, b;
    Counts ca, cb;
    Leaving sa(a, &ca), sb(b, &cb);
    EXPECT_EQ(a.Server<Leaving>(), &sa);
    EXPECT_EQ(b.Server<Leaving>(), &sb);
    a.Frame(0.02);
    EXPECT_EQ(ca.renders, 1);
    EXPECT_EQ(cb.renders, 0);

    // A handle names its world: a handle from world A never reads an object of world B, and
    // reads as empty once A is gone.
    auto engineA = std::make_unique<Engine>();
    Handle<Object> inA = engineA->GetWorld().CreateObject("In A");
    Handle<Object> inB = b.GetWorld().CreateObject("In B");
    EXPECT_EQ(inA->Name(), "In A");
    EXPECT_EQ(inB->Name(), "In B");
    EXPECT_NE(inA.Id()._registry, inB.Id()._registry);
    EXPECT_EQ(inA.Id()._index, inB.Id()._index) << "each world numbers its own slots";
    engineA.reset();
    EXPECT_FALSE(inA);
    EXPECT_TRUE(inB);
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
