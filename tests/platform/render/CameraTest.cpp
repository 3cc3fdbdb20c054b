/*
 * Checks which virtual camera is live, how the main camera travels to it, and how pixels map to
 * rays. A virtual camera holds a position, field of view and priority; the renderer copies the
 * live one's view onto the main camera during Frame, blending when the choice changes. Selection
 * is tested without a renderer, since Live can be asked directly. The ray test builds its expected
 * values from the camera's own axes and then projects a point back to the pixel.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/Render.h"

using namespace hh;

namespace {

// The starting priority is written straight to the field, so raises through SetPriority come from
// the tests alone.
VirtualCamera* AddVirtualCamera(World& world, const char* name, int priority, Vec3 position) {
    Object* o = world.CreateObject(name);
    o->GetTransform().SetPosition(position);
    auto* v = o->AddComponent<VirtualCamera>();
    v->_priority = priority;
    return v;
}

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

// Each step sets one camera's priority (or disables it); then the live one is checked.
TEST(VirtualCameraTest, LiveIsHighestThenMostRecentlyRaised) {
    struct Step {
        int _camera;
        int _priority;  // -1: disable that camera
        // Index of the camera expected to be live after this step, not just at the end of the
        // case.
        int _live;
    };
    struct Case {
        const char* _name;
        int _initial[3];
        std::vector<Step> _steps;
    };
    // In the hand-back case camera 0 rises to 1, camera 1 then matches it and wins as the later
    // raise, and lowering camera 1 returns to camera 0. Where nothing was raised, the camera added
    // later leads: with 1, 1, 0 that is camera 1, and setting camera 0 to 1 again does not change
    // it.
    const Case cases[] = {
        {"highest wins", {0, 5, 1}, {{0, 0, 1}}},
        {"raised to equal wins", {0, 0, 0}, {{0, 1, 0}, {1, 1, 1}}},
        {"lowering the live one hands back", {0, 0, 0}, {{0, 1, 0}, {1, 1, 1}, {1, 0, 0}}},
        {"setting the same value is no raise", {1, 1, 0}, {{0, 1, 1}}},
        {"a lower raise does not win", {0, 3, 0}, {{2, 2, 1}}},
        {"a disabled camera is never live", {0, 9, 0}, {{1, -1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c._name);
        // A new engine for each case, so earlier raises cannot influence the order.
        Engine engine;
        VirtualCamera* cams[3];
        for (int i = 0; i < 3; ++i)
            cams[i] =
                AddVirtualCamera(engine.GetWorld(), "Cam", c._initial[i], Vec3(float(i), 0, 0));
        for (const Step& s : c._steps) {
            if (s._priority < 0)
                cams[s._camera]->SetEnabled(false);
            else
                cams[s._camera]->SetPriority(s._priority);
            EXPECT_EQ(VirtualCamera::Live(engine), cams[s._live]);
        }
    }
}

TEST(VirtualCameraTest, MainCameraCutsToFirstAndBlendsOnChange) {
    Engine engine;
    Renderer renderer(engine);
    World& world = engine.GetWorld();
    Object* camObject = world.CreateObject("Main Camera");
    camObject->SetTag("MainCamera");
    auto* camera = camObject->AddComponent<Camera>();
    camera->_blendSeconds = 1;
    // The two places differ by 8 in x alone, which makes the blended positions easy to follow.
    const Vec3 a(0, 2, -10), b(8, 2, -10);
    VirtualCamera* board = AddVirtualCamera(world, "Board", 0, a);
    VirtualCamera* garage = AddVirtualCamera(world, "Garage", 0, b);
    board->_fieldOfView = 40;
    garage->_fieldOfView = 80;
    // Needed because both start at 0, where the later added garage would be live.
    board->SetPriority(1);

    engine.Frame(0.25);  // the first live camera is taken at once
    ExpectNear(camObject->GetTransform().Position(), a);
    EXPECT_FLOAT_EQ(camera->_fieldOfView, 40);
    EXPECT_FALSE(renderer.Cameras().Blending());

    // Equal to the board's priority, so it wins by being raised last.
    garage->SetPriority(1);
    engine.Frame(0.25);
    EXPECT_EQ(renderer.Cameras().Live(), garage);
    EXPECT_TRUE(renderer.Cameras().Blending());
    // A quarter of the one-second blend gives 0.0625 * 2.5 = 0.15625. The camera is then at x =
    // 1.25 with a field of view of 46.25.
    const float s = 0.25f * 0.25f * (3 - 2 * 0.25f);  // eased in and out
    ExpectNear(camObject->GetTransform().Position(), glm::mix(a, b, s));
    EXPECT_NEAR(camera->_fieldOfView, 40 + 40 * s, 1e-3f);

    // Handing back mid-blend travels from where the camera stands, not from the garage.
    const Vec3 midway = camObject->GetTransform().Position();
    garage->SetPriority(0);
    engine.Frame(0.25);
    EXPECT_EQ(renderer.Cameras().Live(), board);
    // The same factor applies because the new blend starts its own full second: from x = 1.25 back
    // towards 0, this frame reaches about 1.05.
    ExpectNear(camObject->GetTransform().Position(), glm::mix(midway, a, s));

    // Together with the frame above this makes 1.25 seconds, past the end of the blend.
    for (int i = 0; i < 4; ++i)
        engine.Frame(0.25);
    EXPECT_FALSE(renderer.Cameras().Blending());
    ExpectNear(camObject->GetTransform().Position(), a);

    // The blend runs in real time: a paused game still arrives.
    engine.GetTime().SetTimeScale(0);
    // The board is still at 1, so 2 wins by value. Five frames again cover more than the blend's
    // second.
    garage->SetPriority(2);
    for (int i = 0; i < 5; ++i)
        engine.Frame(0.25);
    ExpectNear(camObject->GetTransform().Position(), b);
}

TEST(CameraTest, ScreenPointToRay) {
    Engine engine;
    Object* o = engine.GetWorld().CreateObject("Camera");
    auto* cam = o->AddComponent<Camera>();
    // Moved and turned away from the world axes, so a result that ignored the camera's transform
    // would fail.
    o->GetTransform().SetPosition({1, 5, -3});
    o->GetTransform().SetRotation(math::FromEuler({30, 20, 0}));
    const Transform& t = o->GetTransform();
    const Vec2 screen(800, 400);  // aspect 2
    struct Case {
        bool _ortho;
        Vec2 _pixel;
        Vec3 _originOffset;  // in the camera's right, up, forward
        Vec3 _direction;     // in the camera's right, up, forward (unnormalised)
    };
    const float tan30 = std::tan(30 * math::kDeg2Rad);
    // Pixels count from the top left with y downwards, so (800, 0) lies right and up. The
    // orthographic size is half the height: 4 up and, at aspect 2, 8 to the right. In perspective
    // the top edge rises by tan 30, about 0.577 per unit of depth, or 0.173 at the start depth of
    // 0.3. The right edge is twice as far out.
    const Case cases[] = {
        {true, {400, 200}, {0, 0, 0.3f}, {0, 0, 1}},
        {true, {800, 0}, {8, 4, 0.3f}, {0, 0, 1}},  // size 4, aspect 2
        {true, {0, 400}, {-8, -4, 0.3f}, {0, 0, 1}},
        {false, {400, 200}, {0, 0, 0.3f}, {0, 0, 1}},
        {false, {400, 0}, {0, 0.3f * tan30, 0.3f}, {0, tan30, 1}},  // 60 degree field of view
        {false, {800, 400}, {0.6f * tan30, -0.3f * tan30, 0.3f}, {2 * tan30, -tan30, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c._ortho ? "ortho " : "perspective ") << c._pixel.x << "," << c._pixel.y);
        cam->_orthographic = c._ortho;
        cam->_orthographicSize = 4;
        cam->_fieldOfView = 60;
        const Ray ray = cam->ScreenPointToRay(c._pixel, screen);
        const Vec3 frame[3] = {t.Right(), t.Up(), t.Forward()};
        const Vec3 origin = t.Position() + frame[0] * c._originOffset.x +
                            frame[1] * c._originOffset.y + frame[2] * c._originOffset.z;
        // The table's directions have no fixed length, while the ray's direction is expected to be
        // a unit vector.
        const Vec3 dir = glm::normalize(frame[0] * c._direction.x + frame[1] * c._direction.y +
                                        frame[2] * c._direction.z);
        ExpectNear(ray._origin, origin);
        ExpectNear(ray._direction, dir);
        // A point along the ray lands back on the same pixel.
        const Vec3 back = cam->WorldToScreenPoint(ray._origin + ray._direction * 7.0f, screen);
        EXPECT_NEAR(back.x, c._pixel.x, 0.05f);
        EXPECT_NEAR(back.y, c._pixel.y, 0.05f);
    }
}
