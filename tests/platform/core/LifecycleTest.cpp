#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Core.h"

using namespace hh;

namespace {
struct Recorder : Component {
    std::vector<std::string>* _log = nullptr;
    std::string _label;
    void Add(const char* hook) { _log->push_back(_label + ":" + hook); }
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
};
}  // namespace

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
