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
        wall->GetTransform().SetPosition(Vec3(float(i) * 8 - 40, 1, 20));
        wall->AddComponent<BoxCollider>()->_size = Vec3(4, 2, 1);
    }
    std::vector<PhysicsBody*> bodies;
    for (int i = 0; i < int(state.range(0)); ++i) {
        Object* o = world.CreateObject("Zombie");
        o->GetTransform().SetPosition(Vec3(float(i % 10) * 3 - 15, 0.1f, float(i / 10) * 3 - 15));
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->_center = Vec3(0, 1, 0);
        auto* trigger = o->AddComponent<SphereCollider>();
        trigger->_radius = 1.2f;
        trigger->_center = Vec3(0, 1, 0);
        trigger->SetTrigger(true);
        auto* body = o->AddComponent<PhysicsBody>();
        body->SetMaxAngularVelocity(0);
        bodies.push_back(body);
    }
    auto move = [&](int frame) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            const float a = float(frame) * 0.01f + float(i);
            bodies[i]->SetVelocity(Vec3(std::sin(a) * 3, bodies[i]->Velocity().y, std::cos(a) * 3));
        }
    };
    int frame = 0;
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
    state.counters["contacts"] = double(physics.ContactCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
