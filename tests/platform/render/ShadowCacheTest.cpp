// The shadow pass keeps the depth of the casters that stand still and draws only the moving
// ones each frame: the kept map must be drawn again whenever it would show something else.
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/Render.h"
#include "platform/render/ShadowCache.h"

using namespace hh;

namespace {

// A sun, a camera looking down at the ground ahead, a shed that stands still, a zombie that
// walks every frame and a pickup (casting no shadow) that spins.
struct Yard {
    Engine _engine;
    Renderer _renderer{_engine};
    Object* _camera;
    Object* _shed;
    Object* _zombie;
    Object* _pickup;
    Object* _sun;
    int _frame = 0;

    Yard() {
        World& world = _engine.GetWorld();
        _camera = world.CreateObject("Main Camera");
        _camera->SetTag("MainCamera");
        _camera->GetTransform().SetPosition({0, 10, -10});
        _camera->GetTransform().SetRotation(math::FromEuler({45, 0, 0}));
        _camera->AddComponent<Camera>();
        _sun = world.CreateObject("Sun");
        _sun->GetTransform().SetRotation(math::FromEuler({50, 30, 0}));
        _sun->AddComponent<Light>()->_type = LightType::Directional;
        _shed = Mesh("Shed", {2, 0, 2}, true);
        _zombie = Mesh("Zombie", {-2, 0, 1}, true);
        _pickup = Mesh("Pickup", {0, 0.5f, 0}, false);
    }
    Object* Mesh(const char* name, Vec3 at, bool casts) {
        Object* o = _engine.GetWorld().CreateObject(name);
        o->GetTransform().SetPosition(at);
        o->AddComponent<MeshRenderer>()->_castShadows = casts;
        return o;
    }
    // Frames of play, the zombie and the pickup moving in each; returns the kept map's draws.
    uint64_t Play(int frames) {
        for (int i = 0; i < frames; ++i, ++_frame) {
            _zombie->GetTransform().Translate({0, 0, 0.05f});
            _pickup->GetTransform().SetRotation(math::FromEuler({0, float(_frame) * 5, 0}));
            _engine.Frame(1.0 / 60);
        }
        return _renderer.StillShadowDraws();
    }
    // Plays until the still casters have settled into the kept map.
    uint64_t Settle() { return Play(int(ShadowCache::kStillFrames) + 2); }
};

}  // namespace

TEST(ShadowCacheTest, MovingCastersAloneNeverRedrawTheKeptMap) {
    Yard yard;
    const uint64_t settled = yard.Settle();
    EXPECT_GE(settled, 1u);
    EXPECT_EQ(yard.Play(60), settled);
}

// Each case changes the scene once after it has settled, then counts the kept map's draws in
// the next frame and over the frames it takes the change to settle again.
TEST(ShadowCacheTest, TheKeptMapIsDrawnAgainWhenWhatItShowsChanges) {
    struct Case {
        const char* _name;
        void (*_change)(Yard&);
        uint64_t _nextFrame, _afterSettling;
    };
    const Case cases[] = {
        // It leaves the kept map at once and joins it again once it has stood still.
        {"a still caster moves",
         [](Yard& y) {
             y._shed->GetTransform().Translate({0.5f, 0, 0});
         },
         1, 2},
        {"a still caster is switched off", [](Yard& y) { y._shed->SetActive(false); }, 1, 1},
        {"a still caster changes shape",
         [](Yard& y) {
             y._shed->GetComponent<MeshRenderer>()->_size = {1, 3, 1};
         },
         1, 1},
        {"the camera drifts a few centimetres",
         [](Yard& y) {
             y._camera->GetTransform().Translate({0.03f, 0, 0.03f});
         },
         0, 0},
        {"the camera moves on several metres",
         [](Yard& y) {
             y._camera->GetTransform().Translate({6, 0, 6});
         },
         1, 1},
        {"the sun turns",
         [](Yard& y) {
             y._sun->GetTransform().SetRotation(math::FromEuler({60, 30, 0}));
         },
         1, 1},
        {"a mesh that casts no shadow moves",
         [](Yard& y) {
             y._pickup->GetTransform().Translate({1, 0, 0});
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c._name);
        Yard yard;
        const uint64_t settled = yard.Settle();
        c._change(yard);
        EXPECT_EQ(yard.Play(1), settled + c._nextFrame);
        EXPECT_EQ(yard.Settle(), settled + c._afterSettling);
    }
}

TEST(ShadowCacheTest, TheCameraFollowingThePlayerRedrawsOnlyAtTheBoxSteps) {
    Yard yard;
    const uint64_t settled = yard.Settle();
    // Walking pace, 5 m/s for two seconds: the box steps every couple of metres.
    for (int i = 0; i < 120; ++i) {
        yard._camera->GetTransform().Translate({5.0f / 60, 0, 0});
        yard.Play(1);
    }
    const uint64_t steps = yard._renderer.StillShadowDraws() - settled;
    EXPECT_GE(steps, 2u);
    EXPECT_LE(steps, 12u);
}
