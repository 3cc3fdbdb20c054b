#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace hh::test {
namespace {

struct PaintLog : CollisionPaintListener {
    std::vector<CollisionPaint> _paints;
    void OnCollisionPaint(const CollisionPaint& paint) override { _paints.push_back(paint); }
};

// A ball with a painter dropped onto the ground, optionally rolling along it.
struct PaintScene : PhysicsScene {
    PaintLog _log;
    Object* _ball = Make("Ball", Vec3(0, 2, 0));
    PhysicsBody* _body = nullptr;
    CollisionPainter* _painter = nullptr;
    PaintScene() {
        _physics.SetPaintListener(&_log);
        Ground()->SetTag("Spawnable");
        With<SphereCollider>(_ball)->_radius = 0.5f;
        _body = With<PhysicsBody>(_ball);
        _painter = With<CollisionPainter>(_ball);
    }
};

TEST(CollisionPainterTest, LandingMarksTheGroundBeneath) {
    PaintScene s;
    s.Seconds(1.5f);
    ASSERT_GE(s._log._paints.size(), 1u);
    const CollisionPaint& first = s._log._paints.front();
    EXPECT_NEAR(first._point.y, 0.0f, 0.05f);
    EXPECT_NEAR(first._normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(first._surface->Tag(), "Spawnable");
    EXPECT_EQ(s._painter->PaintCount(), int(s._log._paints.size()));
    // At rest on the ground it leaves no further marks.
    const size_t resting = s._log._paints.size();
    s.Seconds(1);
    EXPECT_EQ(s._log._paints.size(), resting);
}

TEST(CollisionPainterTest, RollingPaintsOncePerIntervalAndDisabledPaintsNothing) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        PaintScene s;
        s._painter->SetEnabled(enabled);
        // Set before the first frame, so the landing and the roll both use this interval.
        s._painter->_minInterval = 0.5f;
        s.Seconds(1.5f);
        s._body->SetVelocity(Vec3(4, 0, 0));
        // Landing marks are counted first and subtracted. Rolling for 2 seconds at one mark per
        // 0.5 gives about 4, and the bounds allow one either way.
        const size_t before = s._log._paints.size();
        s.Seconds(2);
        if (enabled) {
            EXPECT_GE(s._log._paints.size() - before, 3u);
            EXPECT_LE(s._log._paints.size() - before, 5u);
        } else {
            // The painter was off before the ball fell, so the whole log must be empty, landing
            // included.
            EXPECT_EQ(s._log._paints.size(), 0u);
        }
    }
}

// The step looks up which painters can paint only when bodies or painters change: a painter
// must begin as soon as its body enters the simulation (a ragdoll's bone falling limp) or a
// body comes to carry it, and stop when its body leaves.
TEST(CollisionPainterTest, PaintsFromTheStepItsBodyEntersTheSimulationUntilItLeaves) {
    {
        PaintScene s;
        s._body->SetSimulated(false);
        s.Seconds(1.5f);
        EXPECT_EQ(s._log._paints.size(), 0u) << "its body waits out of the simulation";
        s._body->SetSimulated(true);
        s.Seconds(1.5f);
        EXPECT_GE(s._log._paints.size(), 1u) << "its body fell onto the ground";
        s._body->SetVelocity(Vec3(4, 0, 0));
        s._body->SetSimulated(false);
        const size_t left = s._log._paints.size();
        s.Seconds(1.5f);
        EXPECT_EQ(s._log._paints.size(), left) << "its body left the simulation";
    }
    {
        // A painter on a part of the ball, whose body only comes later.
        PaintScene s;
        s._body->SetEnabled(false);
        Object* part = s.Make("Part", Vec3(0, 2, 0));
        part->SetParent(s._ball);
        s._painter->SetEnabled(false);
        s.With<CollisionPainter>(part);
        s.Seconds(0.5f);
        EXPECT_EQ(s._log._paints.size(), 0u);
        s._body->SetEnabled(true);
        s.Seconds(2);
        EXPECT_GE(s._log._paints.size(), 1u) << "the ball's body came to carry the part";
    }
}

}  // namespace
}  // namespace hh::test
