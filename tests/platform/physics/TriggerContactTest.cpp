#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"

namespace hh::test {
namespace {

using Events = std::vector<std::string>;

// A trigger box at the origin and a kinematic ball that can be moved in and out of it.
struct TriggerScene : PhysicsScene {
    // These initialisers run in declaration order after the PhysicsScene base is built, so both
    // objects must stay declared above the components added to them.
    Object* _zone = Make("Zone", Vec3(0, 0, 0));
    Object* _ball = Make("Ball", Vec3(10, 0, 0));
    ContactRecorder* _zoneLog = With<ContactRecorder>(_zone);
    ContactRecorder* _ballLog = With<ContactRecorder>(_ball);
    BoxCollider* _zoneBox = With<BoxCollider>(_zone);
    SphereCollider* _ballSphere = With<SphereCollider>(_ball);

    TriggerScene() {
        _zoneBox->_size = Vec3(2, 2, 2);
        _zoneBox->SetTrigger(true);
        auto* body = With<PhysicsBody>(_ball);
        // A kinematic body goes where its transform is put, so gravity and collision response do
        // not shift the ball between steps.
        body->SetKinematic(true);
    }
    // Jumps straight to x and then runs two steps, so the logs can be read right after the call.
    // With a zone 2 wide at the origin, 0.5 is inside and 10 is well clear.
    void MoveBall(float x) {
        _ball->GetTransform().SetPosition(Vec3(x, 0, 0));
        Steps(2);
    }
};

TEST(TriggerContactTest, EnterAndLeaveReachBothObjectsOnce) {
    TriggerScene s;
    s.Steps(2);
    EXPECT_TRUE(s._zoneLog->_events.empty());
    s.MoveBall(0.5f);
    // Five more steps of unchanged overlap must not repeat the enter report.
    s.Steps(5);
    EXPECT_EQ(s._zoneLog->_events, Events{"enter Ball"});
    EXPECT_EQ(s._ballLog->_events, Events{"enter Zone"});
    s.MoveBall(10);
    EXPECT_EQ(s._zoneLog->_events, (Events{"enter Ball", "exit Ball"}));
    EXPECT_EQ(s._ballLog->_events, (Events{"enter Zone", "exit Zone"}));
}

TEST(TriggerContactTest, WorldCreatedAfterTheSceneTakesItIn) {
    Engine engine;
    Object* zone = engine.GetWorld().CreateObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetTrigger(true);
    auto* log = zone->AddComponent<ContactRecorder>();
    Object* ball = engine.GetWorld().CreateObject("Ball");
    ball->AddComponent<SphereCollider>();
    // Without gravity the ball stays where it was created, overlapping the zone.
    ball->AddComponent<PhysicsBody>()->SetUseGravity(false);
    // Constructed last on purpose: the colliders and the body already exist, so they must be
    // picked up from the world as it stands. That is why this test does not use the PhysicsScene
    // fixture.
    PhysicsWorld physics(engine);
    engine.Frame(Time::kFixedDeltaTime);
    EXPECT_EQ(log->_events, Events{"enter Ball"});
}

TEST(TriggerContactTest, TwoSolidCollidersNeverReport) {
    TriggerScene s;
    // The same move as in the first test, with the trigger flag as the one difference.
    s._zoneBox->SetTrigger(false);
    s.MoveBall(0.5f);
    EXPECT_TRUE(s._zoneLog->_events.empty());
    EXPECT_TRUE(s._ballLog->_events.empty());
}

// Switching a collider off, deactivating or destroying its object drops the contact without a
// leave report; switching it back on while overlapping enters again.
TEST(TriggerContactTest, DroppedContactsReportNoLeave) {
    struct Case {
        const char* _name;
        std::function<void(TriggerScene&)> _drop;
        std::function<void(TriggerScene&)> _restore;  // null: cannot come back
    };
    const Case cases[] = {
        {"collider disabled", [](TriggerScene& s) { s._ballSphere->SetEnabled(false); },
         [](TriggerScene& s) { s._ballSphere->SetEnabled(true); }},
        {"object deactivated", [](TriggerScene& s) { s._ball->SetActive(false); },
         [](TriggerScene& s) { s._ball->SetActive(true); }},
        {"trigger disabled", [](TriggerScene& s) { s._zoneBox->SetEnabled(false); },
         [](TriggerScene& s) { s._zoneBox->SetEnabled(true); }},
        {"object destroyed", [](TriggerScene& s) { s.GetWorld().Destroy(s._ball); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c._name);
        TriggerScene s;
        s.MoveBall(0.5f);
        ASSERT_EQ(s._zoneLog->_events, Events{"enter Ball"});
        c._drop(s);
        // Three steps give a late exit report time to show up before the log is compared.
        s.Steps(3);
        EXPECT_EQ(s._zoneLog->_events, Events{"enter Ball"});
        EXPECT_EQ(s._physics.ContactCount(), 0u);
        // An empty std::function tests false. The destroyed ball ends here, since its pointer must
        // not be used again.
        if (!c._restore)
            continue;
        c._restore(s);
        s.Steps(2);
        // Two enters with no exit between them: the overlap counts as new after the restore.
        EXPECT_EQ(s._zoneLog->_events, (Events{"enter Ball", "enter Ball"}));
    }
}

TEST(TriggerContactTest, GrowingSphereEntersAndShrinkingLeaves) {
    PhysicsScene s;
    Object* rocket = s.Make("Rocket", Vec3(0, 1, 0));
    auto* log = s.With<ContactRecorder>(rocket);
    auto* sphere = s.With<SphereCollider>(rocket);
    sphere->_radius = 0.8f;
    sphere->SetTrigger(true);
    // The wall is 1 wide around x = 3.5, so its near face is at x = 3. A radius of 0.8 stops short
    // of it and a radius of 5 reaches past it, with neither object moving.
    Object* wall = s.Make("Wall", Vec3(3.5f, 1, 0));
    s.With<BoxCollider>(wall)->_size = Vec3(1, 2, 2);
    s.Steps(2);
    EXPECT_TRUE(log->_events.empty());
    sphere->SetRadius(5);
    s.Steps(1);
    EXPECT_EQ(log->_events, Events{"enter Wall"});
    sphere->SetRadius(0.8f);
    s.Steps(1);
    EXPECT_EQ(log->_events, (Events{"enter Wall", "exit Wall"}));
}

// A report that switches off the other object and destroys a third one must not upset the
// reports still to come in the same step.
class Disarmer : public Component {
public:
    std::vector<Object*> _candidates;
    int _enters = 0;
    // The first call switches off its visitor, destroys one other candidate and empties the list;
    // later calls just count and switch off. If visitor 0 reports first, visitor 1 is destroyed
    // and visitor 2 still enters, which makes two.
    void OnTriggerEnter(Collider& other) override {
        ++_enters;
        other.GetObject().SetActive(false);
        for (Object* c : _candidates)
            if (c != &other.GetObject()) {
                GetWorld().DestroyImmediate(c);
                break;
            }
        // The list still holds a pointer to the destroyed object, so it is emptied before another
        // report could walk it.
        _candidates.clear();
    }
};

TEST(TriggerContactTest, ReportsMayDeactivateAndDestroyObjects) {
    PhysicsScene s;
    Object* zone = s.Make("Zone", Vec3(0, 0, 0));
    auto* box = s.With<BoxCollider>(zone);
    box->_size = Vec3(4, 4, 4);
    box->SetTrigger(true);
    auto* disarmer = s.With<Disarmer>(zone);
    // The visitors stand at x = -1, 0 and 1 with radius 0.3, so they are all inside the zone and
    // do not touch each other.
    for (int i = 0; i < 3; ++i) {
        Object* v = s.Make("Visitor", Vec3(float(i) - 1, 0, 0));
        s.With<SphereCollider>(v)->_radius = 0.3f;
        disarmer->_candidates.push_back(v);
    }
    s.Steps(3);
    // One visitor is switched off by its report, one destroyed before its own, one still enters.
    EXPECT_EQ(disarmer->_enters, 2);
    // The zone and the two switched-off visitors remain as roots.
    EXPECT_EQ(zone->GetWorld().Roots().size(), 3u);
    EXPECT_EQ(s._physics.ContactCount(), 0u);
}

// A sphere trigger meets spheres and capsules (a crowd's sensors and bodies) just where the
// shapes touch, whatever way the capsule stands, and a trigger meeting a trigger is reported
// to both once.
TEST(TriggerContactTest, ASphereTriggerMeetsSpheresAndCapsulesWhereTheyTouch) {
    struct Case {
        const char* _name;
        bool _capsule;
        bool _otherIsTrigger;
        Vec3 _tilt;  // degrees
        Vec3 _at;    // of the other shape's centre; the trigger, radius 0.5, is at the origin
        bool _touches;
    };
    const Case cases[] = {
        {"sphere just inside", false, false, {0, 0, 0}, {0.98f, 0, 0}, true},
        {"sphere just outside", false, false, {0, 0, 0}, {1.02f, 0, 0}, false},
        {"sphere trigger inside", false, true, {0, 0, 0}, {0.6f, 0.6f, 0}, true},
        {"sphere trigger outside", false, true, {0, 0, 0}, {0.75f, 0.75f, 0}, false},
        {"capsule beside, inside", true, false, {0, 0, 0}, {0.78f, 0.5f, 0}, true},
        {"capsule beside, outside", true, false, {0, 0, 0}, {0.82f, 0.5f, 0}, false},
        {"capsule above its cap, inside", true, false, {0, 0, 0}, {0, -1.48f, 0}, true},
        {"capsule above its cap, outside", true, false, {0, 0, 0}, {0, -1.52f, 0}, false},
        {"capsule lying, inside", true, false, {0, 0, 90}, {0.5f, 0.78f, 0}, true},
        {"capsule lying, outside", true, false, {0, 0, 90}, {0.5f, 0.82f, 0}, false},
        {"capsule lying, beyond its end", true, false, {0, 0, 90}, {1.52f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c._name);
        PhysicsScene s;
        Object* sensor = s.Make("Sensor", Vec3(0, 0, 0));
        auto* sphere = s.With<SphereCollider>(sensor);
        sphere->_radius = 0.5f;
        sphere->SetTrigger(true);
        s.With<PhysicsBody>(sensor)->SetKinematic(true);
        auto* sensorLog = s.With<ContactRecorder>(sensor);
        Object* other = s.Make("Other", c._at);
        other->GetTransform().SetRotation(math::FromEuler(c._tilt));
        if (c._capsule) {
            auto* capsule = s.With<CapsuleCollider>(other);
            capsule->_radius = 0.3f;
            capsule->_height = 2;
        } else {
            auto* ball = s.With<SphereCollider>(other);
            ball->_radius = 0.5f;
            ball->SetTrigger(c._otherIsTrigger);
        }
        s.With<PhysicsBody>(other)->SetKinematic(true);
        auto* otherLog = s.With<ContactRecorder>(other);
        s.Steps(3);
        EXPECT_EQ(sensorLog->_events, c._touches ? Events{"enter Other"} : Events{});
        if (c._otherIsTrigger) {
            EXPECT_EQ(otherLog->_events, c._touches ? Events{"enter Sensor"} : Events{});
        }
    }
}

// Triggers made in an order that runs against where they stand (every other one on the far
// side, and each further west than the last) report each touch once and each parting once:
// a crowd's triggers are tested in the order of their places, and what they find has to come
// back in the same order step after step.
TEST(TriggerContactTest, ACrowdOfTriggersReportsEachTouchOnceWhereverEachStands) {
    PhysicsScene s;
    std::vector<ContactRecorder*> logs;
    std::vector<Object*> balls;
    for (int i = 0; i < 12; ++i) {
        const float x = (i % 2 ? -40.0f : 40.0f) - 3.0f * float(i);
        const float z = (i % 3 == 0 ? 20.0f : -20.0f) + float(i);
        Object* sensor = s.Make("Sensor" + std::to_string(i), Vec3(x, 0, z));
        s.With<SphereCollider>(sensor)->SetTrigger(true);
        s.With<PhysicsBody>(sensor)->SetKinematic(true);
        logs.push_back(s.With<ContactRecorder>(sensor));
        // Every third ball a trigger too: a pair of triggers is reported to both.
        Object* ball = s.Make("Ball" + std::to_string(i), Vec3(x + 0.5f, 0, z));
        s.With<SphereCollider>(ball)->SetTrigger(i % 3 == 1);
        s.With<PhysicsBody>(ball)->SetKinematic(true);
        balls.push_back(ball);
    }
    s.Steps(5);
    for (size_t i = 0; i < logs.size(); ++i)
        EXPECT_EQ(logs[i]->_events, Events{"enter Ball" + std::to_string(i)}) << "sensor " << i;
    balls[4]->GetTransform().SetPosition(Vec3(200, 0, 0));
    s.Steps(3);
    for (size_t i = 0; i < logs.size(); ++i) {
        const std::string ball = "Ball" + std::to_string(i);
        const Events expected =
            i == 4 ? Events{"enter " + ball, "exit " + ball} : Events{"enter " + ball};
        EXPECT_EQ(logs[i]->_events, expected) << "sensor " << i;
    }
}

}  // namespace
}  // namespace hh::test
