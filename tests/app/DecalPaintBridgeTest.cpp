// A physics painter's touch ends up as a stain in the renderer's decal ring.
#include <gtest/gtest.h>

#include "app/DecalPaintBridge.h"
#include "platform/core/Core.h"

using namespace hh;

TEST(DecalPaintBridge, ABodyLandingOnTheGroundLeavesAStain) {
    Engine engine;
    PhysicsWorld physics(engine);
    DecalPaintBridge stains(engine.GetWorld());
    physics.SetPaintListener(&stains);
    Renderer renderer(engine);

    World& world = engine.GetWorld();
    // One unit thick and centred at y = -0.5, the ground has its top at y = 0.
    world.CreateObject("Ground")->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    world.Find("Ground")->GetTransform().SetPosition({0, -0.5f, 0});
    world.CreateObject("Blood")->AddComponent<DecalPainter>()->_minDistance = 0;
    Object* body = world.CreateObject("Body");
    // Kept inactive until its mass, size and painter are set, so that it starts falling fully
    // configured.
    body->SetActive(false);
    body->GetTransform().SetPosition({1, 2, 1});
    body->AddComponent<PhysicsBody>()->_mass = 10;
    body->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    body->AddComponent<CollisionPainter>();
    body->SetActive(true);

    for (int i = 0; i < 90; ++i)
        engine.Frame(1.0 / 60);
    // Checked before the decals, so a failure tells a touch that was never painted from a paint
    // that never reached the renderer.
    ASSERT_GT(body->GetComponent<CollisionPainter>()->PaintCount(), 0);
    ASSERT_GT(renderer.Decals().Count(), 0u);
    // Destroyed by hand while the renderer, the bridge and the physics, which are all torn down
    // before the engine, still exist.
    engine.GetWorld().DestroyImmediate(body);
}
