// Copies of templates: every field is copied, references inside the copy point into the copy,
// references outside it stay, and handles read as empty once their object is destroyed.
#include "CoreTestSupport.h"
#include "platform/core/ComponentType.h"

using namespace hh;
using namespace hh::test;

namespace {
// Holds a plain value, a string, handles to an object and to a component, and a list of handles,
// so one copy exercises each of these kinds of field.
struct Linker : Component {
    int _count = 0;
    std::string _label;
    Handle<Object> _target;
    Handle<Linker> _partner;
    std::vector<Handle<Object>> _list;
    // These counters are left out of the field table, so on a copy they show what its own
    // callbacks did.
    int _awakes = 0, _enables = 0, _starts = 0;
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

struct TemplateCopy : testing::Test {
    void SetUp() override {
        // Runs before each test of the fixture, so the same type is registered under the same name
        // repeatedly in one process.
        ComponentRegistry::Instance().Register<Linker>("TestLinker", &Linker::DeclareFields);
    }
};
}  // namespace

TEST_F(TemplateCopy, ReferencesInsideTheCopyAreRemapped) {
    Engine engine;
    World& world = engine.GetWorld();
    Object* outside = world.CreateObject("Outside");

    // Template: Zombie [Linker -> Body, partner = body's linker, list = {Body, Outside}]
    //             Body [Linker -> Zombie]
    auto detached = world.CreateDetached("Zombie");
    // The world takes over the detached object here. Use the returned pointer from now on, not the
    // moved-from variable.
    Object* templ = world.AddTemplate(std::move(detached));
    Object* body = world.CreateObject("Body", templ);
    auto* rootLink = templ->AddComponent<Linker>();
    auto* bodyLink = body->AddComponent<Linker>();
    rootLink->_count = 7;
    rootLink->_label = "root";
    rootLink->_target = body;
    rootLink->_partner = bodyLink;
    rootLink->_list = {body->GetHandle(), outside->GetHandle()};
    bodyLink->_target = templ;
    // Differs from the position given to Instantiate, so the later position check shows that the
    // argument wins over the template's own place.
    templ->GetTransform().SetLocalPosition({1, 2, 3});
    EXPECT_EQ(rootLink->_awakes, 0) << "templates are inert";

    Object* copy = world.Instantiate(*templ, {10, 0, 5}, math::FromEuler({0, 90, 0}));
    ASSERT_NE(copy, templ);
    // The copied child is looked up under the copy, because the world may hold other objects of
    // that name.
    Object* copyBody = copy->Find("Body");
    ASSERT_NE(copyBody, nullptr);
    auto* cRoot = copy->GetComponent<Linker>();
    auto* cBody = copyBody->GetComponent<Linker>();
    EXPECT_EQ(cRoot->_count, 7);
    EXPECT_EQ(cRoot->_label, "root");
    // Comparing with the copy's child tells a remapped handle from one that still points into the
    // template, where the child has the same name.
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
    // The frame that started the copy must leave the template's component alone.
    EXPECT_EQ(rootLink->_starts, 0);

    // Handles to a destroyed object read as empty, never dangling.
    Handle<Object> bodyHandle = copyBody;
    Handle<Linker> linkHandle = cBody;
    world.Destroy(copy);
    EXPECT_EQ(bodyHandle.Get(), copyBody) << "destroy waits for the end of the frame";
    engine.Frame(1.0 / 60);
    EXPECT_EQ(bodyHandle.Get(), nullptr);
    EXPECT_EQ(linkHandle.Get(), nullptr);
    EXPECT_FALSE(bodyHandle);
    EXPECT_EQ(world.Find("Outside"), outside);
}

TEST_F(TemplateCopy, InactiveTemplateCopiesStayInactiveUntilActivated) {
    Engine engine;
    World& world = engine.GetWorld();
    Object* templ = world.AddTemplate(world.CreateDetached("Bonus"));
    // Switched off before copying, and the copy takes over this state along with the components.
    templ->SetActive(false);
    templ->AddComponent<Linker>();
    Object* copy = world.Instantiate(*templ);
    auto* link = copy->GetComponent<Linker>();
    EXPECT_FALSE(copy->ActiveSelf());
    // Creation is held back while the object is inactive. The first activation below runs it
    // together with enable.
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
    // The raw pointer can't be tested once the object is gone, but a handle can.
    Handle<Object> h = o;
    world.Destroy(o, 0.5f);
    Frames(engine, 25, 0.02);  // 0.5 s minus one frame
    EXPECT_TRUE(h);
    // Two more frames bring the total to 27 × 0.02 = 0.54 s, past the delay.
    Frames(engine, 2, 0.02);
    EXPECT_FALSE(h);
}
