// The follow camera: the smooth follow, the zoom on foot and while driving.
#include <gtest/gtest.h>

#include "FollowRig.h"
#include "presentation/CameraControllerScript.h"

using namespace hh;

namespace {
struct FollowCamera : test::FollowRig {
    void SetUp() override { Build({0, 20, -15}, 5); }
    Vec3 CameraPos() const { return cameraObject->GetTransform().Position(); }
};
}  // namespace

TEST_F(FollowCamera, CoversItsShareOfTheWayEachFrame) {
    struct Case {
        double dt;
        float smooth;
        float fraction;  // of the way covered in one frame
    };
    const Case cases[] = {
        {1.0 / 60, 5, 5.0f / 60},
        {1.0 / 30, 5, 5.0f / 30},
        {1.0 / 60, 0, 0},
        {0.25, 5, 1},  // dt x smooth above 1: exactly on the target plus offset
        {1.0 / 60, 120, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " smooth " << c.smooth);
        cameraObject->GetTransform().SetPosition({0, 0, 0});
        player->GetTransform().SetPosition({10, 0, 10});
        follow->_smooth = c.smooth;
        engine.Frame(c.dt);
        const Vec3 goal = Vec3(10, 0, 10) + follow->_offset;
        const Vec3 expected = goal * c.fraction;
        EXPECT_NEAR(CameraPos().x, expected.x, 1e-4f);
        EXPECT_NEAR(CameraPos().y, expected.y, 1e-4f);
        EXPECT_NEAR(CameraPos().z, expected.z, 1e-4f);
    }
    // No target: nothing moves.
    follow->_target = nullptr;
    const Vec3 before = CameraPos();
    engine.Frame(1.0 / 60);
    EXPECT_EQ(CameraPos(), before);
}

TEST_F(FollowCamera, ZoomOnFootAndWhileDriving) {
    const float dt = 1.0f / 60;
    // On foot the size settles at 8 whatever the player's speed.
    camera->SetOrthographicSize(13);
    for (int i = 0; i < 120; ++i) {
        player->GetTransform().SetPosition({i * 0.5f, 0, 0});
        engine.Frame(dt);
    }
    EXPECT_NEAR(camera->OrthographicSize(), 8, 0.02f);

    // Driving: the wanted size is 18 x the distance covered this frame, within 8..13, and
    // the size closes 0.5 x dt of the gap per frame.
    follow->_target = vehicle;
    vehicle->GetTransform().SetPosition({0, 0, 0});
    engine.Frame(dt);  // the first frame measures from the player's last position
    struct Case {
        float perFrame;  // units moved each frame
        float wanted;
    };
    const Case cases[] = {{0, 8}, {0.3f, 8}, {0.5f, 9}, {0.6f, 10.8f}, {2, 13}};
    for (const Case& c : cases) {
        camera->SetOrthographicSize(8);
        follow->_previousTargetPos = vehicle->GetTransform().Position();
        vehicle->GetTransform().SetPosition(vehicle->GetTransform().Position() +
                                            Vec3(c.perFrame, 0, 0));
        engine.Frame(dt);
        EXPECT_NEAR(camera->OrthographicSize(), 8 + (c.wanted - 8) * 0.5f * dt, 1e-4f)
            << c.perFrame;
    }

    // A vehicle that stops lets the view shrink back slowly: half the gap in about 1.4 s.
    camera->SetOrthographicSize(13);
    for (int i = 0; i < 83; ++i)
        engine.Frame(dt);
    EXPECT_NEAR(camera->OrthographicSize(), 10.5f, 0.1f);
}
