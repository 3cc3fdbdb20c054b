/*
 * Times PhysicsWorld::FixedStep by itself, on worlds put together in code. Both benchmarks follow
 * the same course: create the colliders and bodies, run some untimed steps, read the allocation
 * count, then time further steps. Before a step, a move lambda writes new velocities to the
 * capsules, which keeps them from coming to rest. MakeRig supplies the skeletons that the second
 * benchmark turns into ragdolls.
 */
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

namespace {

using namespace hh;

// One fixed step of a busy round: 100 capsule characters moving over the ground, each with a
// trigger volume, and a few static walls.
void BM_PhysicsStep(benchmark::State& state) {
    Engine engine;
    PhysicsWorld physics(engine);
    World& world = engine.GetWorld();
    Object* ground = world.CreateObject("Ground");
    auto* plane = ground->AddComponent<MeshCollider>();
    plane->_size = Vec3(200, 0, 200);
    for (int i = 0; i < 10; ++i) {
        Object* wall = world.CreateObject("Wall");
        // The walls stand 8 apart from x = -40 to 32 and are 4 wide, which leaves gaps of 4 to
        // walk through.
        wall->GetTransform().SetPosition(Vec3(float(i) * 8 - 40, 1, 20));
        wall->AddComponent<BoxCollider>()->_size = Vec3(4, 2, 1);
    }
    std::vector<PhysicsBody*> bodies;
    for (int i = 0; i < int(state.range(0)); ++i) {
        Object* o = world.CreateObject("Zombie");
        // Rows of ten, 3 units apart: body 23 is in column 3 of row 2, at x = -6 and z = -9. With
        // 200 bodies the last row is at z = 42, beyond the walls at z = 20.
        o->GetTransform().SetPosition(Vec3(float(i % 10) * 3 - 15, 0.1f, float(i / 10) * 3 - 15));
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->_center = Vec3(0, 1, 0);
        auto* trigger = o->AddComponent<SphereCollider>();
        // At 2.4 across, neighbouring triggers do not overlap on the starting grid.
        trigger->_radius = 1.2f;
        trigger->_center = Vec3(0, 1, 0);
        trigger->SetTrigger(true);
        auto* body = o->AddComponent<PhysicsBody>();
        // With no spin allowed the capsules stay upright however they are bumped.
        body->SetMaxAngularVelocity(0);
        bodies.push_back(body);
    }
    auto move = [&](int frame) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            // The index shifts the angle by one radian per body, so neighbours head different
            // ways. At 0.01 radians a step, a full circle takes about 628 steps.
            const float a = float(frame) * 0.01f + float(i);
            // Only the horizontal part is replaced, at a constant speed of 3. Keeping y leaves
            // falling and landing to the simulation.
            bodies[i]->SetVelocity(Vec3(std::sin(a) * 3, bodies[i]->Velocity().y, std::cos(a) * 3));
        }
    };
    int frame = 0;
    // The frame number runs on from here into the timed loop, so the headings do not jump when
    // measuring starts.
    for (int i = 0; i < 100; ++i) {
        move(frame++);
        physics.FixedStep(Time::kFixedDeltaTime);
    }
    const size_t before = bench::AllocationCount();
    int64_t steps = 0;
    for (auto _ : state) {
        move(frame++);
        physics.FixedStep(Time::kFixedDeltaTime);
        ++steps;
    }
    state.counters["allocs_per_step"] =
        double(bench::AllocationCount() - before) / double(std::max<int64_t>(steps, 1));
    // Taken once, after the last step, so it is a snapshot and not an average.
    state.counters["contacts"] = double(physics.ContactCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

using namespace hh;

// Builds the bones as a tree under a root and hands them to a RagdollController on that root.
// Offsets are relative to the parent, so they add up: the head is at 1 + 0.5 + 0.5 = 2 above the
// root, and a lower leg at 1 - 0.05 - 0.45 = 0.5.
Object* MakeRig(World& world, const Vec3& at) {
    Object* root = world.CreateObject("Zombie");
    root->GetTransform().SetPosition(at);
    auto bone = [&](const char* name, Object* parent, const Vec3& local) {
        Object* o = world.CreateObject(name, parent);
        o->GetTransform().SetLocalPosition(local);
        return o;
    };
    Object* hips = bone("Hips", root, {0, 1, 0});
    Object* chest = bone("Chest", hips, {0, 0.5f, 0});
    Object* head = bone("Head", chest, {0, 0.5f, 0});
    Object* ual = bone("UpperArm.L", chest, {-0.3f, 0.2f, 0});
    Object* lal = bone("LowerArm.L", ual, {-0.3f, 0, 0});
    Object* uar = bone("UpperArm.R", chest, {0.3f, 0.2f, 0});
    Object* lar = bone("LowerArm.R", uar, {0.3f, 0, 0});
    Object* ull = bone("UpperLeg.L", hips, {-0.15f, -0.05f, 0});
    Object* lll = bone("LowerLeg.L", ull, {0, -0.45f, 0});
    Object* ulr = bone("UpperLeg.R", hips, {0.15f, -0.05f, 0});
    Object* llr = bone("LowerLeg.R", ulr, {0, -0.45f, 0});
    auto* ragdoll = root->AddComponent<RagdollController>();
    ragdoll->_hips = hips;
    ragdoll->_chest = chest;
    ragdoll->_head = head;
    ragdoll->_upperArmL = ual;
    ragdoll->_lowerArmL = lal;
    ragdoll->_upperArmR = uar;
    ragdoll->_lowerArmR = lar;
    ragdoll->_upperLegL = ull;
    ragdoll->_lowerLegL = lll;
    ragdoll->_upperLegR = ulr;
    ragdoll->_lowerLegR = llr;
    return root;
}

// A heavy round: 200 moving capsules and 20 limp ragdolls tumbling down a slope of boxes.
void BM_PhysicsStepWithRagdolls(benchmark::State& state) {
    Engine engine;
    PhysicsWorld physics(engine);
    World& world = engine.GetWorld();
    world.CreateObject("Ground")->AddComponent<MeshCollider>()->_size = Vec3(300, 0, 300);
    std::vector<PhysicsBody*> bodies;
    for (int i = 0; i < 200; ++i) {
        Object* o = world.CreateObject("Zombie");
        // Twenty to a row, ending at z = 12, so the crowd starts 18 units short of the rigs at z =
        // 30.
        o->GetTransform().SetPosition(Vec3(float(i % 20) * 3 - 30, 0.1f, float(i / 20) * 3 - 15));
        o->AddComponent<CapsuleCollider>()->_center = Vec3(0, 1, 0);
        auto* body = o->AddComponent<PhysicsBody>();
        body->SetMaxAngularVelocity(0);
        bodies.push_back(body);
    }
    std::vector<RagdollController*> ragdolls;
    for (int i = 0; i < 20; ++i)
        ragdolls.push_back(
            MakeRig(world, Vec3(float(i) * 2 - 20, 0.5f, 30))->GetComponent<RagdollController>());
    // The state changes before the push, so the impulse acts on rigs that are already limp.
    // Muscles()[1] needs at least two muscles to exist by then.
    for (RagdollController* r : ragdolls) {
        r->SetState(RagdollState::Dead);
        r->Muscles()[1]._body->AddImpulse(Vec3(0, 50, 300));  // keep them tumbling a while
    }
    int frame = 0;
    // Unlike the lambda above, this one advances the frame number itself, so callers must not.
    auto move = [&] {
        for (size_t i = 0; i < bodies.size(); ++i) {
            const float a = float(frame) * 0.01f + float(i);
            bodies[i]->SetVelocity(Vec3(std::sin(a) * 3, bodies[i]->Velocity().y, std::cos(a) * 3));
        }
        ++frame;
    };
    // The impulse is given just once, before these steps, so they use up part of the tumbling, and
    // a longer run averages in more steps from after it has died down.
    for (int i = 0; i < 50; ++i) {
        move();
        physics.FixedStep(Time::kFixedDeltaTime);
    }
    const size_t before = bench::AllocationCount();
    int64_t steps = 0;
    for (auto _ : state) {
        move();
        physics.FixedStep(Time::kFixedDeltaTime);
        ++steps;
    }
    state.counters["allocs_per_step"] =
        double(bench::AllocationCount() - before) / double(std::max<int64_t>(steps, 1));
}
BENCHMARK(BM_PhysicsStepWithRagdolls)->Unit(benchmark::kMicrosecond);

}  // namespace
