/*
 * Builds a crowd scene in code, draws it without a window and times whole engine frames. Ten
 * untimed frames come first, and then the loop swings the arms and runs a frame. Posing is part of
 * the measured time but not of the allocation count, which is read just before and just after
 * engine.Frame.
 */
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/assets/Assets.h"
#include "platform/core/Core.h"
#include "platform/render/Render.h"

using namespace hh;

// A headless frame of a horde: 200 character rigs whose limbs move every frame, a sun, two
// point lights, particles and decals. Reports the frame's draw calls and heap allocations.
static void BM_RenderFrame200Characters(benchmark::State& state) {
    RegisterRenderComponents();
    Paths::SetAssetsDir(HH_BENCH_ASSETS_DIR);
    Engine engine;
    Renderer renderer(engine);
    World& world = engine.GetWorld();
    Object* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({-20, 28, -20});
    cam->GetTransform().SetRotation(math::FromEuler({45, 45, 0}));
    auto* camera = cam->AddComponent<Camera>();
    camera->_orthographic = true;
    camera->_orthographicSize = 12;
    Object* sun = world.CreateObject("Sun");
    sun->GetTransform().SetRotation(math::FromEuler({50, -30, 0}));
    sun->AddComponent<Light>()->_type = LightType::Directional;
    for (int i = 0; i < 2; ++i)
        world.CreateObject("Lamp")->AddComponent<Light>();
    Object* ground = world.CreateObject("Ground");
    ground->AddComponent<MeshRenderer>()->_mesh = MeshKind::Plane;
    Object* prefab = SceneLoader::FindPrefab(world, "HumanRig");
    std::vector<Object*> arms;
    for (int i = 0; i < 200; ++i) {
        Object* rig = world.Instantiate(*prefab);
        // Twenty rigs to a row at 1.5 spacing, filling x from 0 to 28.5 and z from 0 to 13.5.
        rig->GetTransform().SetPosition({float(i % 20) * 1.5f, 0, float(i / 20) * 1.5f});
        // The 400 arms are looked up once here, which keeps searches by path out of the timed
        // loop.
        arms.push_back(rig->Find("Hips/Chest/UpperArm.L"));
        arms.push_back(rig->Find("Hips/Chest/UpperArm.R"));
    }
    Object* fx = world.CreateObject("Blood");
    fx->AddComponent<ParticleEffect>()->_kind = ParticleKind::BloodBurst;
    // Looping keeps the burst going, so later frames still have particles to draw.
    fx->GetComponent<ParticleEffect>()->_loop = true;
    auto* painter = world.CreateObject("Painter")->AddComponent<DecalPainter>();
    for (int i = 0; i < 200; ++i)
        painter->Paint({float(i), 0, 0}, {0, 1, 0});

    for (int i = 0; i < 10; ++i)
        engine.Frame(1.0 / 60);  // settle every buffer's capacity
    size_t allocations = 0;
    uint64_t frames = 0;
    float phase = 0;
    for (auto _ : state) {
        phase += 0.1f;
        // Swings the arms between -40 and 40 about x, each one radian out of step with the one
        // before, so the poses differ across the crowd and change from frame to frame.
        for (size_t a = 0; a < arms.size(); ++a)
            arms[a]->GetTransform().SetLocalRotation(
                math::AngleAxis(std::sin(phase + float(a)) * 40, {1, 0, 0}));
        const size_t before = bench::AllocationCount();
        engine.Frame(1.0 / 60);
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["drawCalls"] = renderer.DrawCalls();
    // Guards against dividing by zero if the loop body did not run.
    state.counters["allocsPerFrame"] = double(allocations) / double(frames ? frames : 1);
    state.counters["characters"] = 200;
}
BENCHMARK(BM_RenderFrame200Characters)->Unit(benchmark::kMicrosecond);
