// The scene tree: names, tags, active flags, ordered children, paths, transforms and the
// component queries game code uses to find its collaborators.
#include "CoreTestSupport.h"

using namespace hh;
using namespace hh::test;

// An object has its own flag and an effective state, which is on only if its own flag and those of
// all its ancestors are on.
TEST(ObjectTree, NameTagAndActiveFlags) {
    Engine engine;
    World& world = engine.GetWorld();
    Object* parent = world.CreateObject("Player Root");
    Object* child = world.CreateObject("Player", parent);
    EXPECT_EQ(child->Name(), "Player");
    EXPECT_EQ(child->Tag(), "Untagged");
    child->SetTag("Player");
    EXPECT_TRUE(child->CompareTag("Player"));
    EXPECT_FALSE(child->CompareTag("Enemy"));

    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_TRUE(child->ActiveInHierarchy());
    parent->SetActive(false);
    // Switching the parent off leaves the child's own flag alone, so the child would come back
    // with its parent.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    child->SetActive(false);
    parent->SetActive(true);
    // The parent is on again, but the child was switched off itself meanwhile, and activating a
    // parent does not override that.
    EXPECT_FALSE(child->ActiveInHierarchy());
    child->SetActive(true);
    EXPECT_TRUE(child->ActiveInHierarchy());
}

TEST(ObjectTree, ChildrenKeepTheirOrderAndReparentingAppends) {
    Engine engine;
    World& world = engine.GetWorld();
    Object* root = world.CreateObject("Root");
    Object* a = world.CreateObject("A", root);
    Object* b = world.CreateObject("B", root);
    Object* c = world.CreateObject("C", root);
    ASSERT_EQ(root->ChildCount(), 3u);
    EXPECT_EQ(root->Child(0), a);
    EXPECT_EQ(root->Child(1), b);
    EXPECT_EQ(root->Child(2), c);

    Object* other = world.CreateObject("Other");
    // The detour through another parent costs A its first place: it comes back at the end, so the
    // order is now B, C, A.
    a->SetParent(other);
    a->SetParent(root);
    ASSERT_EQ(root->ChildCount(), 3u);
    EXPECT_EQ(root->Child(0), b);
    EXPECT_EQ(root->Child(2), a);
    EXPECT_EQ(a->Parent(), root);
    EXPECT_EQ(other->ChildCount(), 0u);

    // A move that would make a cycle is refused.
    root->SetParent(a);
    // A is a child of Root at this point, so the move would have made each the other's ancestor.
    // Root stays at the top level.
    EXPECT_EQ(root->Parent(), nullptr);

    // Back to the top level: it becomes the last root.
    b->SetParent(nullptr);
    // The roots were Root, Other; B joins after them. A path starts at the top-level name and has
    // no leading slash.
    EXPECT_EQ(world.Roots().back().get(), b);
    EXPECT_EQ(b->Path(), "B");
    EXPECT_EQ(a->Path(), "Root/A");
}

TEST(ObjectTree, ReparentingUnderAnInactiveParentDeactivates) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still reports
    Engine engine;
    World& world = engine.GetWorld();
    Object* hidden = MakeInactive(world, "Hidden");
    Object* o = MakeInactive(world, "O");
    AddRecorder(o, log, "o");
    o->SetActive(true);
    // The object's own flag stays on; only its effective state follows the new parent, and that is
    // enough to run OnDisable.
    o->SetParent(hidden);
    EXPECT_FALSE(o->ActiveInHierarchy());
    o->SetParent(nullptr);
    EXPECT_TRUE(o->ActiveInHierarchy());
    // Awake runs once in an object's life, while OnEnable runs on each return to active. Start is
    // absent because no frame has run.
    EXPECT_EQ(log,
              (std::vector<std::string>{"o:Awake", "o:OnEnable", "o:OnDisable", "o:OnEnable"}));
}

TEST(ObjectTree, FindByPathFromTheTopAndFromAnObject) {
    Engine engine;
    World& world = engine.GetWorld();
    Object* room = world.CreateObject("Menu Room");
    Object* boards = world.CreateObject("Boards", room);
    Object* maps = world.CreateObject("Maps Board", boards);
    Object* label = world.CreateObject("Label", maps);
    // A second top-level object of the same name: the path search goes on to it.
    Object* room2 = world.CreateObject("Menu Room");
    Object* lamp = world.CreateObject("Lamp", room2);

    struct Case {
        const char* path;
        Object* expected;
    };
    // "Menu Room" alone gives the first room created. "Menu Room/Lamp" fails in that room, which
    // only holds "Boards", and is then found in the second. A leading slash changes nothing.
    const Case fromTop[] = {
        {"Menu Room", room},
        {"Menu Room/Boards", boards},
        {"Menu Room/Boards/Maps Board/Label", label},
        {"/Menu Room/Boards", boards},
        {"Menu Room/Lamp", lamp},
        {"Menu Room/Nothing", nullptr},
        {"Boards", nullptr},  // not a top-level object
        {"Nothing", nullptr},
    };
    for (const Case& c : fromTop)
        EXPECT_EQ(world.Find(c.path), c.expected) << c.path;

    const Case fromBoards[] = {
        {"Maps Board", maps},
        {"Maps Board/Label", label},
        {"", boards},        // the object itself
        {"Label", nullptr},  // only direct children name the first step
        {"Maps Board/Label/Deeper", nullptr},
    };
    // Paths here are relative to the object, so its own name is not part of them.
    for (const Case& c : fromBoards)
        EXPECT_EQ(boards->Find(c.path), c.expected) << c.path;
}

TEST(ObjectTree, FindSkipsDestroyedObjects) {
    Engine engine;
    World& world = engine.GetWorld();
    Object* a = world.CreateObject("A");
    world.CreateObject("B", a);
    // No frame runs before the searches, so the object must be out of reach as soon as it is
    // destroyed, and its child along with it.
    world.DestroyImmediate(a);
    EXPECT_EQ(world.Find("A"), nullptr);
    EXPECT_EQ(world.Find("A/B"), nullptr);
}

// --- transforms ---------------------------------------------------------------------------

TEST(Transform, WorldAndLocalRoundTripsUnderParents) {
    Engine engine;
    World& world = engine.GetWorld();
    Object* parent = world.CreateObject("Parent");
    Transform& pt = parent->GetTransform();
    pt.SetLocalPosition({1, 2, 3});
    pt.SetLocalRotation(math::FromEuler({0, 90, 0}));
    pt.SetLocalScale({2, 2, 2});
    Object* child = world.CreateObject("Child", parent);
    Transform& ct = child->GetTransform();

    // Local +x of a parent yawed 90 degrees points along world -z, scaled by 2.
    ct.SetLocalPosition({1, 0, 0});
    // The local point (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2) and moved by (1, 2,
    // 3), which gives (1, 2, 1). Scale, rotation and position must apply in that order.
    ExpectVecNear(ct.Position(), {1, 2, 1});
    ExpectVecNear(pt.TransformPoint({1, 0, 0}), {1, 2, 1});
    ExpectVecNear(pt.InverseTransformPoint({1, 2, 1}), {1, 0, 0});

    const Vec3 targets[] = {{0, 0, 0}, {5, -1, 2}, {-3, 7, 11}};
    for (const Vec3& target : targets) {
        // A world position is stored as the local one that leads to it. For the target (0, 0, 0),
        // the offset from the parent is (-1, -2, -3); undoing the yaw gives (3, -2, -1), and
        // undoing the scale gives (1.5, -1, -0.5).
        ct.SetPosition(target);
        ExpectVecNear(ct.Position(), target);
        ExpectVecNear(pt.TransformPoint(ct.LocalPosition()), target);
    }

    const Quat world45 = math::FromEuler({10, 45, 0});
    ct.SetRotation(world45);
    ExpectSameRotation(ct.Rotation(), world45);
    // The parent's rotation goes on the left: the local turn applies first, then the parent's.
    ExpectSameRotation(pt.Rotation() * ct.LocalRotation(), world45);

    // Moving the parent carries the child and bumps the child's version.
    const uint32_t before = ct.Version();
    const Vec3 childWorld = ct.Position();
    pt.SetPosition(pt.Position() + Vec3(0, 10, 0));
    // Only growth is checked, not the step, so one move may raise the version by more than one.
    EXPECT_GT(ct.Version(), before);
    ExpectVecNear(ct.Position(), childWorld + Vec3(0, 10, 0));

    // Reparenting keeps the world placement when asked, and the local one otherwise.
    const Vec3 placed = ct.Position();
    child->SetParent(nullptr, true);
    ExpectVecNear(ct.Position(), placed);
    ExpectSameRotation(ct.Rotation(), world45);
    child->SetParent(parent, false);
    // At the top level local and world position are the same, so the numbers in placed now serve
    // as an offset from the parent, and the child jumps in the world.
    ExpectVecNear(ct.LocalPosition(), placed);
}

TEST(Transform, RotationConventions) {
    // Positive yaw turns +z towards +x; positive pitch tips the nose down; positive roll lifts
    // the right side.
    struct Case {
        Vec3 euler;
        Vec3 forward, right, up;
    };
    // In the last row the pitch takes forward to (0, -1, 0), which the yaw leaves alone, and up to
    // (0, 0, 1), which the yaw then turns to (1, 0, 0). Yaw first and then pitch about world x
    // would leave forward at (1, 0, 0).
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, -90, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        // Yaw is applied last: pitch down first, then turn right.
        {{90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
    };
    Engine engine;
    Transform& t = engine.GetWorld().CreateObject("O")->GetTransform();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        // This replaces the whole rotation, so one transform can serve all the rows. It has no
        // parent, so its axes are also world directions.
        t.SetLocalEulerAngles(c.euler);
        ExpectVecNear(t.Forward(), c.forward);
        ExpectVecNear(t.Right(), c.right);
        ExpectVecNear(t.Up(), c.up);
    }
}

TEST(Transform, RotateTurnsAboutTheObjectsOwnAxis) {
    Engine engine;
    Transform& t = engine.GetWorld().CreateObject("O")->GetTransform();
    t.SetLocalEulerAngles({0, 90, 0});
    // The own right axis is world -z now; pitching about it tips the forward (+x) down.
    t.Rotate({1, 0, 0}, 90);
    ExpectVecNear(t.Forward(), {0, -1, 0});
    ExpectVecNear(t.Right(), {0, 0, -1});
    // The pitch is undone first, which makes the own up axis world up again. The 45 degree turn
    // then adds to the yaw of 90 and gives 135.
    t.Rotate({1, 0, 0}, -90);
    t.Rotate({0, 1, 0}, 45);
    EXPECT_NEAR(math::YawOf(t.Forward()), 135.0f, 1e-3f);
}

TEST(MathTest, YawOf) {
    struct Case {
        Vec3 direction;
        float yaw;
    };
    // The yaw is the angle from +z towards +x, so (1, 0, 1) gives 45 and (-1, 0, -1) gives -135.
    // Straight back reads as 180.
    const Case cases[] = {
        {{0, 0, 1}, 0},  {{1, 0, 0}, 90},     {{-1, 0, 0}, -90}, {{0, 0, -1}, 180},
        {{1, 0, 1}, 45}, {{-1, 0, -1}, -135}, {{3, 5, 3}, 45},  // height does not matter
    };
    for (const Case& c : cases)
        EXPECT_NEAR(math::YawOf(c.direction), c.yaw, 1e-4f);
    // The steps run from -175 to 175 and so keep off the half turn, where a rounding error could
    // flip the sign of the result.
    for (float yaw = -175; yaw < 180; yaw += 25)
        EXPECT_NEAR(math::YawOf(math::FromEuler({0, yaw, 0}) * Vec3(0, 0, 1)), yaw, 1e-3f) << yaw;
}

TEST(MathTest, EulerRoundTrip) {
    const Vec3 angles[] = {
        {0, 0, 0},     {10, 20, 30}, {-45, 170, -10}, {80, -120, 45},
        {-80, 359, 1}, {30, 90, 0},  {0, 0, -179},    {89, 45, 0},
    };
    for (const Vec3& e : angles) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const Quat q = math::FromEuler(e);
        const Vec3 back = math::ToEuler(q);
        for (int i = 0; i < 3; ++i) {
            // Angles come back in the range from 0 up to but not including 360, so they are
            // compared as turns and not as numbers: -45 returns as 315, and the difference between
            // them is 0.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            EXPECT_NEAR(math::DeltaAngle(e[i], back[i]), 0.0f, 0.05f) << "axis " << i;
        }
        ExpectSameRotation(math::FromEuler(back), q);
    }
    // Looking straight down: yaw and roll are one turn; the rotation still round-trips.
    for (const Vec3& e : {Vec3(90, 30, 20), Vec3(-90, 10, 70)})
        ExpectSameRotation(math::FromEuler(math::ToEuler(math::FromEuler(e))), math::FromEuler(e),
                           1e-3f);
}

TEST(MathTest, LookRotationAndDeltaAngle) {
    const Vec3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-2, 0.5f, 3}};
    for (const Vec3& d : directions) {
        const Quat q = math::LookRotation(d);
        ExpectVecNear(q * Vec3(0, 0, 1), glm::normalize(d));
        // A level right axis alone would also allow an upside-down result, so the up axis must
        // point upwards too.
        EXPECT_NEAR((q * Vec3(1, 0, 0)).y, 0.0f, 1e-5f);  // no roll
        EXPECT_GT((q * Vec3(0, 1, 0)).y, 0.0f);
    }
    // Looking along world up leaves the roll open, so only the forward direction is checked.
    ExpectVecNear(math::LookRotation({0, 1, 0}) * Vec3(0, 0, 1), {0, 1, 0});  // straight up

    struct Case {
        float a, b, delta;
    };
    // The result is b minus a, brought above -180 and up to 180. From 350 to 10 is -340, which
    // becomes 20; from 0 to -180 becomes +180; from 720 to 30 is -690, which becomes 30.
    const Case cases[] = {{0, 90, 90},   {350, 10, 20},  {10, 350, -20},
                          {0, 180, 180}, {0, -180, 180}, {720, 30, 30}};
    for (const Case& c : cases)
        EXPECT_NEAR(math::DeltaAngle(c.a, c.b), c.delta, 1e-4f);
}

TEST(MathTest, SmoothDampAngleAgainstHandComputedSteps) {
    // Values worked by hand from the critically damped step with a smoothing time of 0.05 s.
    struct Case {
        float current, target, velocity, dt;
        float result, velocityAfter;
    };
    // In the first row the rate is 2 / 0.05 = 40 per second, so a 1/60 s step covers 0.6667, for
    // which the decay factor is about 0.51292. The remaining -90 and the step term of -60 add up
    // to -150; times the factor that is -76.94, and 90 - 76.94 = 13.06. In the row from 170 to
    // -170 the short way is +20, so the step heads for 190, and the result continues from the
    // current angle.
    const Case cases[] = {
        {0, 90, 0, 1.0f / 60, 13.06231f, 1231.003f},
        {0, -90, 0, 1.0f / 60, -13.06231f, -1231.003f},
        {13.0625f, 90, 1231.0f, 1.0f / 60, 34.75233f, 1262.804f},  // the second frame
        {170, -170, 0, 1.0f / 60, 172.90274f, 273.5562f},          // the short way, over 180
        {350, 10, 0, 1.0f / 60, 352.90274f, 273.5562f},
        {-179, 179, 0, 1.0f / 60, -179.29027f, -27.35562f},
        {0, 180, 0, 1.0f / 60, 26.12462f, 2462.006f},  // 180 is taken as +180
        {0, 90, 0, 1.0f, 89.76718f, 9.085747f},        // a long frame
        {80, 90, 2000, 1.0f / 60, 90, 0},              // would pass: stops on it
        {10, 10, 0, 1.0f / 60, 10, 0},
    };
    for (const Case& c : cases) {
        // The velocity is both input and output: the call reads it and writes back the one for the
        // next step. A copy is needed because the row is const.
        float v = c.velocity;
        const float r = math::SmoothDampAngle(c.current, c.target, v, 0.05f, c.dt);
        EXPECT_NEAR(r, c.result, 2e-3f) << c.current << " -> " << c.target;
        EXPECT_NEAR(v, c.velocityAfter, 0.05f) << c.current << " -> " << c.target;
    }
}

// --- component queries --------------------------------------------------------------------

namespace {
struct SearchTree {
    // root [Marker root, OtherMarker root]
    //   left (inactive) [OtherMarker left]
    //     leftChild [Marker leftChild]
    //   right [Marker right]
    //     rightChild []
    Object* root;
    Object* left;
    Object* leftChild;
    Object* right;
    Object* rightChild;
    // Children are created left before right, and the depth-first order expected by the queries
    // depends on that.
    explicit SearchTree(World& world) {
        root = world.CreateObject("Root");
        left = world.CreateObject("Left", root);
        leftChild = world.CreateObject("LeftChild", left);
        right = world.CreateObject("Right", root);
        rightChild = world.CreateObject("RightChild", right);
        root->AddComponent<Marker>()->_label = "root";
        root->AddComponent<OtherMarker>()->_label = "root";
        left->AddComponent<OtherMarker>()->_label = "left";
        leftChild->AddComponent<Marker>()->_label = "leftChild";
        right->AddComponent<Marker>()->_label = "right";
        // Only Left's own flag goes off. LeftChild keeps its flag on and is inactive through its
        // parent, so the queries are tested against the effective state.
        left->SetActive(false);
    }
};

// Turns results into labels in the order found, so a failed comparison prints names and not
// addresses. T needs a _label member.
template <class T>
std::vector<std::string> Labels(const std::vector<T*>& found) {
    std::vector<std::string> out;
    for (T* t : found)
        out.push_back(t->_label);
    return out;
}
}  // namespace

TEST(ComponentQueries, OnTheObjectAndAmongDescendants) {
    Engine engine;
    SearchTree tree(engine.GetWorld());
    EXPECT_EQ(tree.root->GetComponent<Marker>()->_label, "root");
    EXPECT_EQ(tree.rightChild->GetComponent<Marker>(), nullptr);

    // Depth-first, the object itself first: a breadth-first search would list "right" before
    // "leftChild".
    std::vector<Marker*> found;
    tree.root->GetComponentsInChildren(found, true);
    EXPECT_EQ(Labels(found), (std::vector<std::string>{"root", "leftChild", "right"}));
    // Emptied before the vector is used again, so the expected list holds only what the second
    // query finds.
    found.clear();
    tree.root->GetComponentsInChildren(found);
    EXPECT_EQ(Labels(found), (std::vector<std::string>{"root", "right"}));

    EXPECT_EQ(tree.root->GetComponentInChildren<Marker>()->_label, "root");
    // Left is inactive, so without the flag its Marker descendant is passed over although the
    // search starts at Left itself.
    EXPECT_EQ(tree.left->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(tree.left->GetComponentInChildren<Marker>(true)->_label, "leftChild");

    // Without a match on the object, the first descendant in depth-first order wins.
    Object* bare = engine.GetWorld().CreateObject("Bare");
    // Left moves first and so stays ahead of Right. Its Marker sits one level deeper than Right's,
    // which is why finding "leftChild" shows the search goes deep before wide.
    tree.left->SetParent(bare);
    tree.right->SetParent(bare);
    tree.left->SetActive(true);
    EXPECT_EQ(bare->GetComponentInChildren<Marker>()->_label, "leftChild");
}

TEST(ComponentQueries, NearestAncestor) {
    Engine engine;
    SearchTree tree(engine.GetWorld());
    // The climb finds Left's component although Left is inactive, unlike the downward search
    // without its flag.
    EXPECT_EQ(tree.leftChild->GetComponentInParent<OtherMarker>()->_label, "left");
    // Right has no OtherMarker, so the climb passes it and goes on to the root.
    EXPECT_EQ(tree.rightChild->GetComponentInParent<OtherMarker>()->_label, "root");
    EXPECT_EQ(tree.rightChild->GetComponentInParent<Marker>()->_label, "right");
    EXPECT_EQ(tree.leftChild->GetComponentInParent<Marker>()->_label, "leftChild");  // itself first
    EXPECT_EQ(tree.root->GetComponentInParent<Recorder>(), nullptr);
}

TEST(ComponentQueries, AcrossTheWorld) {
    Engine engine;
    SearchTree tree(engine.GetWorld());
    Object* second = engine.GetWorld().CreateObject("Second");
    second->AddComponent<Marker>()->_label = "second";

    std::vector<Marker*> found;
    engine.GetWorld().FindComponents(found);
    // Roots are visited in creation order, each with its whole subtree, so "second" comes last.
    EXPECT_EQ(Labels(found), (std::vector<std::string>{"root", "right", "second"}));
    found.clear();
    engine.GetWorld().FindComponents(found, true);
    EXPECT_EQ(Labels(found), (std::vector<std::string>{"root", "leftChild", "right", "second"}));
    // The single-result form gives the first entry of that same order, or null when nothing
    // matches.
    EXPECT_EQ(engine.GetWorld().FindComponent<Marker>()->_label, "root");
    EXPECT_EQ(engine.GetWorld().FindComponent<Recorder>(), nullptr);
}
