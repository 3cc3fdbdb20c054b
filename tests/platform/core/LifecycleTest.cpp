#include "CoreTestSupport.h"

using namespace hh;
using hh::test::Recorder;


TEST(Lifecycle, HooksRunInFrameOrder) {
    Engine engine;
    std::vector<std::string> log;
    // AddComponent on an active object runs the creation hooks at once, so the recorder goes
    // on an inactive object first.
    Object* b = engine.GetWorld().CreateObject("B");
    b->SetActive(false);
    auto* rb = b->AddComponent<Recorder>();
    rb->_log = &log;
    rb->_label = "B";
    EXPECT_TRUE(log.empty());
    b->SetActive(true);
    engine.Frame(0.02);
    b->SetActive(false);
    engine.GetWorld().Destroy(b);
    engine.Frame(0.02);
    std::vector<std::string> bOnly;
    for (auto& s : log)
        if (s.rfind("B:", 0) == 0)
            bOnly.push_back(s);
    const std::vector<std::string> expected = {"B:Awake",       "B:OnEnable", "B:Start",
                                               "B:FixedUpdate", "B:Update",   "B:LateUpdate",
                                               "B:OnDisable",   "B:OnDestroy"};
    EXPECT_EQ(bOnly, expected);
}

namespace {
struct Finder : Component {
    std::string _other;
    bool _found = false;
    bool _otherAwake = false;
    void Awake() override;
};
struct AwakeFlag : Component {
    bool _awake = false;
    void Awake() override { _awake = true; }
};
void Finder::Awake() {
    Object* o = GetWorld().Find(_other);
    _found = o != nullptr;
    _otherAwake = o && o->GetComponent<AwakeFlag>()->_awake;
}
}  // namespace

TEST(Lifecycle, EveryLoadedRootExistsBeforeTheFirstCreationHook) {
    Engine engine;
    World& world = engine.GetWorld();
    std::vector<std::unique_ptr<Object>> roots;
    roots.push_back(world.CreateDetached("Player Root"));
    roots.push_back(world.CreateDetached("Main Camera"));
    roots.back()->SetTag("MainCamera");
    auto* finder = roots[0]->AddComponent<Finder>();
    finder->_other = "Main Camera";
    auto* flag = roots[1]->AddComponent<AwakeFlag>();
    world.AttachAll(roots);
    EXPECT_TRUE(finder->_found);
    EXPECT_FALSE(finder->_otherAwake) << "creation runs in file order";
    EXPECT_TRUE(flag->_awake);
    EXPECT_EQ(world.FindWithTag("MainCamera"), world.Find("Main Camera"));
    EXPECT_EQ(world.FindWithTag("Nothing"), nullptr);
}
