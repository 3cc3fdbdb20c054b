#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/render/Font.h"
#include "platform/render/Render.h"

using namespace hh;

TEST(DecalRingTest, OldestSlotIsReusedWhenFull) {
    DecalRing ring(3);
    auto decal = [](float x) { return Decal{{x, 0, 0}, {0, 1, 0}, 1, 0, {}}; };
    const size_t expectedSlot[] = {0, 1, 2, 0, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ring.Add(decal(float(i))), expectedSlot[i]);
    EXPECT_EQ(ring.Count(), 3u);
    // Decals 3 and 4 replaced the two oldest; decal 2 is still there.
    EXPECT_EQ(ring.At(0)._position.x, 3);
    EXPECT_EQ(ring.At(1)._position.x, 4);
    EXPECT_EQ(ring.At(2)._position.x, 2);
    ring.Clear();
    EXPECT_EQ(ring.Count(), 0u);
    EXPECT_EQ(ring.Add(decal(9)), 0u);
}

TEST(DecalPainterTest, PaintsWhenEnabledAndApartFromItsLastStain) {
    Engine engine;
    Renderer renderer(engine);
    auto* painter = engine.GetWorld().CreateObject("Hips_jnt")->AddComponent<DecalPainter>();
    painter->_minDistance = 0.5f;
    const Vec3 up(0, 1, 0);
    struct Step {
        Vec3 _point;
        Vec3 _normal;
        bool _enabled;
        bool _painted;
    };
    const Step steps[] = {
        {{0, 0, 0}, up, true, true},
        {{0.2f, 0, 0}, up, true, false},  // resting in place
        {{1, 0, 0}, up, true, true},
        {{3, 0, 0}, up, false, false},        // switched off while the zombie climbs or sinks
        {{3, 0, 0}, {0, 0, 0}, true, false},  // no surface direction
        {{3, 0, 0}, {0, 0, 4}, true, true},   // a wall; the normal is made unit length
    };
    size_t count = 0;
    for (const Step& s : steps) {
        painter->SetEnabled(s._enabled);
        EXPECT_EQ(painter->Paint(s._point, s._normal), s._painted);
        count += s._painted;
        EXPECT_EQ(renderer.Decals().Count(), count);
    }
    EXPECT_NEAR(glm::length(renderer.Decals().At(2)._normal), 1.0f, 1e-5f);
    // A new scene starts clean.
    renderer.OnSceneUnloaded();
    EXPECT_EQ(renderer.Decals().Count(), 0u);
}

TEST(ParticleEffectTest, PlaysForItsDurationAndStops) {
    struct Case {
        ParticleKind _kind;
        bool _loop;
        float _seconds;
        bool _playingAfter;
    };
    const Case cases[] = {
        {ParticleKind::MuzzleFlash, false, 0.5f, false},
        {ParticleKind::Explosion, false, 0.5f, true},  // embers still in the air
        {ParticleKind::Explosion, false, 2.0f, false},
        {ParticleKind::Heal, true, 3.0f, true},
        {ParticleKind::ProjectileTrail, false, 3.0f, true},  // a trail streams until stopped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c._kind) << " after " << c._seconds);
        Engine engine;
        Renderer renderer(engine);
        Object* o = engine.GetWorld().CreateObject("Effect");
        o->SetActive(false);
        auto* fx = o->AddComponent<ParticleEffect>();
        fx->_kind = c._kind;
        fx->_loop = c._loop;
        fx->_playOnEnable = false;
        o->SetActive(true);
        EXPECT_FALSE(fx->IsPlaying());
        fx->Play();
        EXPECT_TRUE(fx->IsPlaying());
        engine.Frame(1.0 / 60);
        EXPECT_FALSE(fx->Particles().empty());
        for (float t = 0; t < c._seconds; t += 1.0f / 60)
            engine.Frame(1.0 / 60);
        EXPECT_EQ(fx->IsPlaying(), c._playingAfter);
    }
}

TEST(ParticleEffectTest, StopEndsEmissionAndDeactivationClears) {
    Engine engine;
    Renderer renderer(engine);
    Object* o = engine.GetWorld().CreateObject("Trail");
    auto* fx = o->AddComponent<ParticleEffect>();
    fx->_kind = ParticleKind::ProjectileTrail;
    fx->Play();
    for (int i = 0; i < 10; ++i) {
        o->GetTransform().Translate({0.5f, 0, 0});
        engine.Frame(1.0 / 60);
    }
    ASSERT_TRUE(fx->IsEmitting());
    // The trail lies behind the moving emitter, not only at its current place.
    float minX = 1e9f;
    for (const Particle& p : fx->Particles())
        minX = std::min(minX, p._position.x);
    EXPECT_LT(minX, o->GetTransform().Position().x - 2);
    fx->Stop();
    EXPECT_FALSE(fx->IsEmitting());
    EXPECT_TRUE(fx->IsPlaying());
    for (int i = 0; i < 60; ++i)
        engine.Frame(1.0 / 60);
    EXPECT_FALSE(fx->IsPlaying());
    fx->Play();
    engine.Frame(1.0 / 60);
    o->SetActive(false);
    EXPECT_FALSE(fx->IsPlaying());
    // Paused game: no particle moves and none expires.
    o->SetActive(true);
    engine.Frame(1.0 / 60);
    const size_t alive = fx->Particles().size();
    const Vec3 first = fx->Particles().front()._position;
    engine.GetTime().SetTimeScale(0);
    for (int i = 0; i < 30; ++i)
        engine.Frame(1.0 / 60);
    EXPECT_EQ(fx->Particles().size(), alive);
    EXPECT_EQ(fx->Particles().front()._position, first);
}

TEST(TextMeasureTest, StylesAndTagsChangeTheWidth) {
    Engine engine;
    Renderer renderer(engine);
    const Vec2 plain = renderer.MeasureText("KILL ZOMBIES", 40, kFontNormal);
    EXPECT_GT(plain.x, 200);
    EXPECT_NEAR(plain.y, 48, 1);
    EXPECT_GT(renderer.MeasureText("KILL ZOMBIES", 40, kFontBold).x, plain.x);
    // Lines below each other: as wide as the widest, twice as high.
    const Vec2 two = renderer.MeasureText("KILL\nKILL ZOMBIES", 40, kFontNormal);
    EXPECT_FLOAT_EQ(two.x, plain.x);
    EXPECT_FLOAT_EQ(two.y, 2 * plain.y);
    EXPECT_FLOAT_EQ(renderer.MeasureText("", 40, kFontNormal).x, 0);
    // Rich tags take no room in a 3D label's text but are plain characters on the canvas.
    const Font& font = Font::Shared();
    EXPECT_FLOAT_EQ(font.Measure("<s>KILL</s> ZOMBIES", 40, kFontNormal, true).x, plain.x);
    EXPECT_GT(font.Measure("<s>KILL</s> ZOMBIES", 40, kFontNormal, false).x, plain.x);
    EXPECT_GT(font.Measure("<b>KILL ZOMBIES</b>", 40, kFontNormal, true).x, plain.x);
    // A tag that is not one of ours is text.
    EXPECT_GT(font.Measure("<x>KILL ZOMBIES", 40, kFontNormal, true).x, plain.x);
}
