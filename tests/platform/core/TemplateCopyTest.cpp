// Copies of templates: every field is copied, references inside the copy point into the copy,
// references outside it stay, and handles read as empty once their object is destroyed.
#include "CoreTestSupport.h"
#include "platform/core/ComponentType.h"

using namespace hh;
using namespace hh::test;

namespace {
// Stands in for a game component and has one field of each sort a copy handles differently: plain
// values, a handle to an object, a handle to a component and a list of handles. The three hook
// counters are left out of DeclareFields on purpose of the checks below: they are not carried
// over, so in a new copy they count from 0.
struct Linker : Component {
    int _count = 0;
    std::string _label;
    Handle<Object> _target;
    Handle<Linker> _partner;
    std::vector<Handle<Object>> _list;
    int _awakes = 0, _enables = 0, _starts = 0;
    // Pairs each field's name with its member. A member added to Linker takes part in the copying
    // tests only once it is listed here.
    static void DeclareFields(FieldTable<Linker>& t) {
        t.Field("_count", &Linker::_count)
            .Field("_label", &Linker::_label)
            .Field("_target", &Linker::_target)
            .Field("_partner", &Linker::_partner)
            .Field("_list", &Linker::_list);
    }
    void Awake() override { ++_awakes; }
    void OnEnable() override { ++_enables; }
    void Start() override { ++_starts; }
};

// SetUp runs before each test, so Linker is registered with its field table before a template is
// built from it.
struct TemplateCopy : testing::Test {
    void SetUp() override {
        ComponentRegistry::Instance().Register<Linker>("TestLinker", &Linker::DeclareFields);
    }
};

// Zombie [Linker(count 7, "root") -> Body, partner = body's linker] / Body [Linker -> Zombie]
Object* MakeLinkedTemplate(World& world) {
    Object* templ = world.AddTemplate(world.CreateDetached("Zombie"));
    templ->SetTag("Enemy");
    Object* body = world.CreateObject("Body", templ);
    auto* rootLink = templ->AddComponent<Linker>();
    // Both Linkers have to exist before the handles below are set, since the root's partner is the
    // body's component and the body's target is the root. The references thus run both ways, and a
    // copy cannot resolve them in one pass from parent to child.
    auto* bodyLink = body->AddComponent<Linker>();
    rootLink->_count = 7;
    rootLink->_label = "root";
    rootLink->_target = body;
    rootLink->_partner = bodyLink;
    bodyLink->_target = templ;
    // The offset shows in world positions later: a copy placed at {0, 0, 8} without rotation has
    // its body at {0, 1, 8}.
    body->GetTransform().SetLocalPosition({0, 1, 0});
    return templ;
}
}  // namespace

// Follows one copy through its life: made from the template, checked field by field, run for a
// frame, then destroyed. Expected references are compared with objects found inside the copy, so a
// handle still pointing at the template's Body would fail.
TEST_F(TemplateCopy, ReferencesInsideTheCopyAreRemapped) {
    Engine engine;
    World& world = engine.GetWorld();
    Object* outside = world.CreateObject("Outside");

    // The linked template, its root's list also holding {Body, Outside}.
    Object* templ = MakeLinkedTemplate(world);
    Object* body = templ->Find("Body");
    auto* rootLink = templ->GetComponent<Linker>();
    // Mixing an inner and an outer object in one list shows that each element is remapped or kept
    // by itself, not the list as a whole.
    rootLink->_list = {body->GetHandle(), outside->GetHandle()};
    // Differs from the position passed to Instantiate, which has to replace it: adding the two
    // would give {11, 2, 8} instead of {10, 0, 5}.
    templ->GetTransform().SetLocalPosition({1, 2, 3});
    EXPECT_EQ(rootLink->_awakes, 0) << "templates are inert";

    Object* copy = world.Instantiate(*templ, {10, 0, 5}, math::FromEuler({0, 90, 0}));
    ASSERT_NE(copy, templ);
    Object* copyBody = copy->Find("Body");
    ASSERT_NE(copyBody, nullptr);
    auto* cRoot = copy->GetComponent<Linker>();
    auto* cBody = copyBody->GetComponent<Linker>();
    EXPECT_EQ(cRoot->_count, 7);
    EXPECT_EQ(cRoot->_label, "root");
    EXPECT_EQ(cRoot->_target.Get(), copyBody);
    EXPECT_EQ(cRoot->_partner.Get(), cBody);
    ASSERT_EQ(cRoot->_list.size(), 2u);
    EXPECT_EQ(cRoot->_list[0].Get(), copyBody);
    EXPECT_EQ(cRoot->_list[1].Get(), outside) << "a reference outside the template is kept";
    EXPECT_EQ(cBody->_target.Get(), copy);
    ExpectVecNear(copy->GetTransform().Position(), {10, 0, 5});

    // An active copy runs creation and enable inside the copy; start waits for the frame.
    EXPECT_EQ(cRoot->_awakes, 1);
    EXPECT_EQ(cRoot->_enables, 1);
    EXPECT_EQ(cRoot->_starts, 0);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(cRoot->_starts, 1);
    EXPECT_EQ(rootLink->_starts, 0);

    // Handles to a destroyed object read as empty, never dangling.
    Handle<Object> bodyHandle = copyBody;
    // The handles are to the child and to the child's component, while Destroy is given the root
    // alone, so they also show that destroying an object takes its children and their components
    // along.
    Handle<Linker> linkHandle = cBody;
    world.Destroy(copy);
    EXPECT_EQ(bodyHandle.Get(), copyBody) << "destroy waits for the end of the frame";
    engine.Frame(1.0 / 60);
    EXPECT_EQ(bodyHandle.Get(), nullptr);
    EXPECT_EQ(linkHandle.Get(), nullptr);
    EXPECT_FALSE(bodyHandle);
    // The copy's list referred to this object, yet a handle does not own what it points to: it
    // outlives the copy.
    EXPECT_EQ(world.Find("Outside"), outside);
}

// The template's inactive flag is copied too, which puts off Awake and OnEnable until the first
// SetActive(true).
TEST_F(TemplateCopy, InactiveTemplateCopiesStayInactiveUntilActivated) {
    Engine engine;
    World& world = engine.GetWorld();
    Object* templ = world.AddTemplate(world.CreateDetached("Bonus"));
    templ->SetActive(false);
    templ->AddComponent<Linker>();
    Object* copy = world.Instantiate(*templ);
    auto* link = copy->GetComponent<Linker>();
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(link->_awakes, 0);
    copy->SetActive(true);
    EXPECT_EQ(link->_awakes, 1);
    EXPECT_EQ(link->_enables, 1);
    copy->SetActive(false);
    copy->SetActive(true);
    EXPECT_EQ(link->_awakes, 1) << "creation runs once";
    EXPECT_EQ(link->_enables, 2) << "enable runs on every activation";
}

TEST_F(TemplateCopy, DelayedDestroyWaitsItsSeconds) {
    Engine engine;
    World& world = engine.GetWorld();
    Object* o = world.CreateObject("Corpse");
    Handle<Object> h = o;
    world.Destroy(o, 0.5f);
    Frames(engine, 25, 0.02);  // 0.5 s minus one frame
    // The handle is read here rather than o, because the raw pointer dangles once the delay has
    // run out.
    EXPECT_TRUE(h);
    Frames(engine, 2, 0.02);
    EXPECT_FALSE(h);
}

// A destroyed copy that still has its template's layout is kept, and the next Instantiate takes it
// up: RecycledCount goes 0, 1, 0 while ReusedCount reaches 1. The test first alters as much of the
// copy as it can, then expects the next one to look newly made.
TEST_F(TemplateCopy, ACopyDestroyedWholeIsMadeNewAgainByTheNextCopy) {
    Engine engine;
    World& world = engine.GetWorld();
    Object* templ = MakeLinkedTemplate(world);
    // Quat takes w first, so this is the identity: no rotation.
    Object* first = world.Instantiate(*templ, {5, 0, 0}, Quat(1, 0, 0, 0));
    // Lets Start run, so the old component's counter stands at 1 and the later check for 0 would
    // notice if it survived.
    Frames(engine, 1);
    // Played with: fields, state that is no field, names, flags and places all changed.
    auto* firstLink = first->GetComponent<Linker>();
    firstLink->_count = 99;
    firstLink->_label = "a label longer than any short string";
    firstLink->_target = {};
    Object* firstBody = first->Find("Body");
    firstBody->SetName("Renamed");
    firstBody->SetTag("Loot");
    firstBody->GetTransform().SetLocalPosition({3, 3, 3});
    firstBody->SetActive(false);
    const Handle<Object> oldRoot = first;
    const Handle<Object> oldBody = firstBody;
    const Handle<Linker> oldLink = firstLink;
    world.Destroy(first);
    Frames(engine, 1);
    EXPECT_FALSE(oldRoot);
    EXPECT_FALSE(oldBody);
    EXPECT_FALSE(oldLink);
    EXPECT_EQ(world.RecycledCount(), 1u);

    Object* again = world.Instantiate(*templ, {0, 0, 8}, Quat(1, 0, 0, 0));
    EXPECT_EQ(world.ReusedCount(), 1u);
    EXPECT_EQ(world.RecycledCount(), 0u);
    EXPECT_FALSE(oldRoot) << "handles to the destroyed copy stay empty when its room is reused";
    EXPECT_FALSE(oldBody);
    EXPECT_FALSE(oldLink);
    Object* body = again->Find("Body");
    ASSERT_NE(body, nullptr) << "its objects are named as in the template again";
    EXPECT_TRUE(body->ActiveInHierarchy());
    // The template's Body has no tag set, so the default must come back in place of "Loot".
    EXPECT_EQ(body->Tag(), "Untagged");
    EXPECT_EQ(again->Tag(), "Enemy");
    ExpectVecNear(again->GetTransform().Position(), {0, 0, 8});
    ExpectVecNear(body->GetTransform().Position(), {0, 1, 8});
    auto* link = again->GetComponent<Linker>();
    auto* bodyLink = body->GetComponent<Linker>();
    EXPECT_EQ(link->_count, 7);
    EXPECT_EQ(link->_label, "root");
    EXPECT_EQ(link->_target.Get(), body);
    EXPECT_EQ(link->_partner.Get(), bodyLink);
    EXPECT_EQ(bodyLink->_target.Get(), again);
    EXPECT_EQ(link->_awakes, 1) << "constructed again: its hooks count from the start";
    EXPECT_EQ(link->_enables, 1);
    EXPECT_EQ(link->_starts, 0);
    Frames(engine, 1);
    EXPECT_EQ(link->_starts, 1);
    EXPECT_EQ(Handle<Linker>(link).Get(), link);
}

TEST_F(TemplateCopy, ACopyNoLongerLaidOutAsItsTemplateIsFreed) {
    const struct {
        const char* change;
        // A plain function pointer: the lambdas below convert to it only because they capture
        // nothing, so a case must work with its two parameters alone.
        void (*apply)(World&, Object& copy);
    } cases[] = {
        {"a child taken out", [](World&, Object& copy) { copy.Find("Body")->SetParent(nullptr); }},
        {"a component added", [](World&, Object& copy) { copy.AddComponent<Marker>(); }},
        {"a child destroyed on its own",
         [](World& world, Object& copy) { world.DestroyImmediate(copy.Find("Body")); }},
        {"a child added", [](World& world, Object& copy) { world.CreateObject("Extra", &copy); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // A new engine for each case keeps the counts of one from showing in the next.
        Engine engine;
        World& world = engine.GetWorld();
        Object* templ = MakeLinkedTemplate(world);
        Object* copy = world.Instantiate(*templ);
        c.apply(world, *copy);
        world.Destroy(copy);
        Frames(engine, 1);
        EXPECT_EQ(world.RecycledCount(), 0u);
        Object* next = world.Instantiate(*templ);
        EXPECT_EQ(world.ReusedCount(), 0u);
        ASSERT_NE(next->Find("Body"), nullptr);
        // The change was made to the copy alone, so the template still yields a complete,
        // correctly linked copy.
        EXPECT_EQ(next->GetComponent<Linker>()->_target.Get(), next->Find("Body"));
    }
}

TEST_F(TemplateCopy, KeptCopiesAreBoundedAndGoWithTheScene) {
    Engine engine;
    World& world = engine.GetWorld();
    Object* templ = MakeLinkedTemplate(world);
    // A copy of a live object is not a template's copy: it is freed.
    Object* live = world.Instantiate(*templ);
    world.Destroy(world.Instantiate(*live));
    std::vector<Object*> copies;
    for (size_t i = 0; i < World::kMaxRecycledPerTemplate + 3; ++i)
        copies.push_back(world.Instantiate(*templ));
    // All copies are alive together before the first is destroyed, so three more than the limit
    // are given up in the same frame and those three are not kept.
    for (Object* copy : copies)
        world.Destroy(copy);
    Frames(engine, 1);
    EXPECT_EQ(world.RecycledCount(), World::kMaxRecycledPerTemplate);
    world.Clear(true);
    EXPECT_EQ(world.RecycledCount(), 0u);
}
