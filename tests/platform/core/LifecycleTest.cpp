/*
 * Checks when the engine runs a component's hooks and what a hook may do to the object tree while
 * it runs. Small probe components note what they see, or destroy something, from inside a hook;
 * each test builds a tree in a fresh Engine, switches it on or off or steps frames by hand, then
 * reads the probes. Probes whose fields are filled in after AddComponent sit on inactive or
 * detached objects, because on an active object the creation hooks would run before the fields are
 * set.
 */
#include <utility>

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
    // This frame supplies Start, FixedUpdate, Update and LateUpdate, once each. The object is
    // inactive by the next frame, so that one must add no second Update.
    engine.Frame(0.02);
    // Switching off first means OnDisable has already run when the object is destroyed; the
    // expected list holds it once, so destruction must not repeat it.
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
    // Defined below AwakeFlag, since the body reads a member of that type and needs its full
    // definition.
    void Awake() override;
};
struct AwakeFlag : Component {
    bool _awake = false;
    void Awake() override { _awake = true; }
};
void Finder::Awake() {
    Object* o = GetWorld().Find(_other);
    _found = o != nullptr;
    // Stays false when nothing was found, so a false here means "not yet awake" only together with
    // _found. The object found must carry an AwakeFlag.
    _otherAwake = o && o->GetComponent<AwakeFlag>()->_awake;
}
}  // namespace

TEST(Lifecycle, EveryLoadedRootExistsBeforeTheFirstCreationHook) {
    Engine engine;
    World& world = engine.GetWorld();
    // Detached roots run no hooks yet, which leaves time to set _other. The finder sits on the
    // first root and looks for the second, so it succeeds only if both are in the world before any
    // Awake.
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
    // _found has already shown that Find returns an object here, so this cannot pass by comparing
    // two nulls.
    EXPECT_EQ(world.FindWithTag("MainCamera"), world.Find("Main Camera"));
    EXPECT_EQ(world.FindWithTag("Nothing"), nullptr);
}

namespace {
enum class Hook { Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable };
// Destroys `_victim` at once from the chosen hook, the way a pickup removes itself on touch.
struct Destroyer : Component {
    Hook _hook;
    Object* _victim;
    // Points at a counter owned by the test, which can still be read once the component is gone.
    int* _destroyHooks;
    Destroyer(Hook hook, Object* victim, int* destroyHooks)
        : _hook(hook), _victim(victim), _destroyHooks(destroyHooks) {}
    void Fire(Hook hook) {
        if (hook != _hook || !_victim)
            return;
        // Cleared before the call because destroying an active object can run OnDisable, which
        // comes back into Fire. Nothing after the call touches a member, as this component may be
        // part of what was destroyed.
        Object* victim = std::exchange(_victim, nullptr);
        GetWorld().DestroyImmediate(victim);
    }
    void Awake() override { Fire(Hook::Awake); }
    void OnEnable() override { Fire(Hook::OnEnable); }
    void Start() override { Fire(Hook::Start); }
    void FixedUpdate() override { Fire(Hook::FixedUpdate); }
    void Update() override { Fire(Hook::Update); }
    void LateUpdate() override { Fire(Hook::LateUpdate); }
    void OnDisable() override { Fire(Hook::OnDisable); }
    void OnDestroy() override { ++*_destroyHooks; }
};
}  // namespace

TEST(Lifecycle, HooksMayDestroyTheirOwnObjectOrAnAncestorAtOnce) {
    // What makes the hook run: switching the tree on, adding to an already active object, stepping
    // a frame, or switching the tree off.
    enum class Trigger { Activating, Adding, Frame, Deactivating };
    struct Case {
        Hook hook;
        int victim;  // 0 the component's own object, 1 its parent, 2 the top of its tree
        Trigger trigger;
    };
    const Case cases[] = {
        {Hook::Awake, 0, Trigger::Activating},       {Hook::Awake, 2, Trigger::Activating},
        {Hook::OnEnable, 1, Trigger::Activating},    {Hook::Awake, 0, Trigger::Adding},
        {Hook::Awake, 1, Trigger::Adding},           {Hook::OnEnable, 2, Trigger::Adding},
        {Hook::OnDisable, 2, Trigger::Deactivating}, {Hook::Start, 0, Trigger::Frame},
        {Hook::FixedUpdate, 2, Trigger::Frame},      {Hook::Update, 1, Trigger::Frame},
        {Hook::LateUpdate, 0, Trigger::Frame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        Engine engine;
        World& world = engine.GetWorld();
        Object* top = world.CreateObject("Top");
        Object* parent = world.CreateObject("Parent", top);
        Object* own = world.CreateObject("Own", parent);
        Object* victim = c.victim == 0 ? own : c.victim == 1 ? parent : top;
        // The handle turns empty once the object is freed, so it can be tested when the raw
        // pointers can no longer be followed.
        const Handle<Object> gone(victim);
        int destroyHooks = 0;
        if (c.trigger == Trigger::Adding) {
            own->AddComponent<Destroyer>(c.hook, victim, &destroyHooks);
        } else {
            // With the tree off, AddComponent runs no hook, and Awake and OnEnable wait for the
            // activation below.
            top->SetActive(false);
            own->AddComponent<Destroyer>(c.hook, victim, &destroyHooks);
            top->SetActive(true);
            if (c.trigger == Trigger::Deactivating)
                top->SetActive(false);
            else if (c.trigger == Trigger::Frame)
                engine.Frame(0.02);
        }
        // In the Frame cases the object was already freed when that frame ended, so own and victim
        // must not be dereferenced there.
        if (c.trigger != Trigger::Frame) {
            // Outside a frame the object is switched off and hidden, and freed when one ends.
            ASSERT_TRUE(gone);
            EXPECT_TRUE(victim->IsDestroyed());
            EXPECT_FALSE(own->ActiveInHierarchy());
            EXPECT_EQ(world.Find("Top/Parent/Own"), nullptr);
            EXPECT_EQ(destroyHooks, 0);
            engine.Frame(0.02);
        }
        EXPECT_FALSE(gone);
        EXPECT_EQ(destroyHooks, 1);
        // Destroying the top leaves no root; destroying Own or Parent leaves Top. The victim
        // pointer is only compared, never followed.
        EXPECT_EQ(world.Roots().size(), victim == top ? 0u : 1u);
    }
}

TEST(Lifecycle, ClearingTheSceneFreesObjectsDestroyedDuringHooks) {
    Engine engine;
    World& world = engine.GetWorld();
    int destroyHooks = 0;
    Object* keeper = world.CreateObject("Keeper");
    keeper->SetSurvivesSceneLoad(true);
    Object* child = world.CreateObject("Child", keeper);
    const Handle<Object> gone(child);
    // The child is active, so Awake destroys it inside this call. No frame follows, which leaves
    // the freeing to Clear.
    child->AddComponent<Destroyer>(Hook::Awake, child, &destroyHooks);
    ASSERT_TRUE(gone);
    world.Clear(true);
    EXPECT_FALSE(gone) << "under a survivor, still freed by the clear";
    EXPECT_EQ(destroyHooks, 1);
    ASSERT_EQ(world.Roots().size(), 1u);
    EXPECT_TRUE(keeper->Children().empty());
}

namespace {
struct SeesChildren : Component {
    // Both defaults are the opposite of what the test expects, so it fails if Awake never runs.
    bool _childActive = false;
    bool _childAwake = true;
    void Awake() override {
        Object* child = GetObject().Find("Child");
        _childActive = child->ActiveInHierarchy();
        _childAwake = child->GetComponent<AwakeFlag>()->_awake;
    }
};
}  // namespace

TEST(Lifecycle, AParentsCreationHookSeesItsSubtreeActiveBeforeChildHooksRun) {
    Engine engine;
    World& world = engine.GetWorld();
    Object* parent = world.CreateObject("Parent");
    parent->SetActive(false);
    Object* child = world.CreateObject("Child", parent);
    auto* flag = child->AddComponent<AwakeFlag>();
    Object* hidden = world.CreateObject("Hidden", parent);
    // Switched off in its own right, so activating the parent must not bring it along.
    hidden->SetActive(false);
    auto* sees = parent->AddComponent<SeesChildren>();
    parent->SetActive(true);
    EXPECT_TRUE(sees->_childActive);
    EXPECT_FALSE(sees->_childAwake) << "hooks still run parent first";
    EXPECT_TRUE(flag->_awake);
    EXPECT_FALSE(hidden->ActiveInHierarchy());
}

namespace {

// Has an Update of its own and no other frame hook.
struct UpdateOnly : Component {
    // Update follows this without a null check, so it must be set before the first frame with the
    // component active.
    std::vector<std::string>* _log = nullptr;
    std::string _label;
    void Update() override { _log->push_back(_label + ":Update"); }
};

}  // namespace

// A frame hook a component's type does not have stops being called for it, and only that
// hook: the others keep running, in the order the components were enabled, through switching
// off and on again.
TEST(Lifecycle, FrameHooksKeepTheirOrderWhenSomeComponentsLackThem) {
    std::vector<std::string> log;  // before the engine: its end still switches the recorders off
    Engine engine;
    World& world = engine.GetWorld();
    Object* root = test::MakeInactive(world, "Root");
    test::AddRecorder(world.CreateObject("A", root), log, "A");
    auto* b = world.CreateObject("B", root)->AddComponent<UpdateOnly>();
    b->_log = &log;
    b->_label = "B";
    world.CreateObject("C", root)->AddComponent<test::Host>();  // no frame hook at all
    test::AddRecorder(world.CreateObject("D", root), log, "D");
    root->SetActive(true);
    // Returns a copy of one frame's entries; earlier hooks, such as those from activation, are
    // cleared first.
    const auto frame = [&] {
        log.clear();
        engine.Frame(0.02);
        return log;
    };
    // Dropped because the first frame also logs Start.
    frame();
    using Log = std::vector<std::string>;
    const Log each = {"A:FixedUpdate", "D:FixedUpdate", "A:Update",    "B:Update",
                      "D:Update",      "A:LateUpdate",  "D:LateUpdate"};
    EXPECT_EQ(frame(), each);
    EXPECT_EQ(frame(), each);
    // Switched off and on, B and A come after the others, as components enabled last do.
    b->SetEnabled(false);
    world.Find("Root/A")->SetActive(false);
    frame();
    // B is enabled before A, so the order A, B, D becomes D, B, A.
    b->SetEnabled(true);
    world.Find("Root/A")->SetActive(true);
    frame();
    EXPECT_EQ(frame(), (Log{"D:FixedUpdate", "A:FixedUpdate", "D:Update", "B:Update", "A:Update",
                            "D:LateUpdate", "A:LateUpdate"}));
}
