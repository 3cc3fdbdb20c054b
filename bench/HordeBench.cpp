// Old Farm with a horde hunting the player (50, 100, 200 and 400 zombies, the benchmark's
// argument): what the horde costs the game per frame, and the same searches and the same
// physics step made straight on Detour and Bullet for the floor under it. The frame's cost
// grows in step with the horde, and no steady frame allocates.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <time.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "app/RegisterComponents.h"
#include "enemies/ZombieControllerScript.h"
#include "game/GameManagerScript.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMeshImpl.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "player/PlayerControllerScript.h"
#include "support/DataFolder.h"

using namespace hh;

namespace {

// The map as the game runs it, headless, with its pool grown to the horde and every zombie
// sent on rings round the player and out of the ground, hunting.
struct HordeFarm {
    test::DataFolder data{"hh-bench"};  // before the engine, so it outlasts it
    Engine engine;
    ProgressStore store{engine};
    InputSystem input{engine, InputSystem::Mode::Headless};
    PhysicsWorld physics{engine};
    AudioSystem audio{engine, AudioSystem::Mode::Headless};
    Renderer renderer{engine};
    UiSystem ui{engine};
    std::vector<ZombieControllerScript*> zombies;
    PlayerControllerScript* player = nullptr;
    size_t horde = 0;

    explicit HordeFarm(int64_t count) : horde(size_t(count)) {}

    bool Load() {
        Paths::SetAssetsDir(HH_BENCH_ASSETS_DIR);
        RegisterAllComponents();
        ui.SetRenderer(&renderer);
        SceneLoader::Install(engine);
        if (!engine.LoadSceneNow("Old Farm"))
            return false;
        World& world = engine.GetWorld();
        Object* pool = world.Find("Game Manager/ZombiesPool");
        const Object* pooled = SceneLoader::FindPrefab(world, "PooledZombie");
        if (!pool || !pooled)
            return false;
        for (size_t i = pool->ChildCount(); i < horde; ++i)
            world.Instantiate(*pooled, Vec3(0, -20, 0), Quat(1, 0, 0, 0), pool);
        player = world.Find("Player Root/Player")->GetComponent<PlayerControllerScript>();
        player->_isImmortal = true;  // the horde keeps hunting a player it cannot kill
        Frames(12);                  // the manager fills its pool
        // The horde alone: a bonus drop copies its template, a rare event and not the work of
        // a steady frame, so the manager's timed drops are stopped here.
        if (GameManagerScript* manager = GameManagerScript::Instance(engine))
            manager->StopAllRoutines();
        Random random(99);
        for (size_t i = 0; i < pool->ChildCount() && zombies.size() < horde; ++i) {
            Object* z = pool->Child(i);
            const float angle = float(i) * 2.399963f;
            const float radius = 6 + float(i % 10) * 1.8f;
            const Vec3 at(std::sin(angle) * radius, 0, std::cos(angle) * radius);
            z->GetTransform().SetPosition(at);
            Object* body = z->Find("Zombie");
            body->GetTransform().SetPosition(at);
            auto* zombie = body->GetComponent<ZombieControllerScript>();
            zombie->MuliplyZombieParams(random.Range(1.0f, 1.1f));
            z->SetActive(true);
            zombies.push_back(zombie);
        }
        Frames(1200);  // out of the ground and round the player, as a horde ends up
        return zombies.size() == horde;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(1.0 / 60);
    }
    ~HordeFarm() { engine.GetWorld().Clear(false); }
};

void Report(benchmark::State& state, size_t allocations, size_t frames, size_t zombies) {
    state.counters["allocs/frame"] = double(allocations) / double(frames);
    state.counters["zombies"] = double(zombies);
}

// The CPU time per frame this thread spent in each of two parts of a step, the searches with
// the steering and the physics step: on a loaded machine the wall clock would count the time
// other programs ran as well.
struct SplitTimer {
    int64_t _last = 0;
    int64_t _parts[2]{};
    static int64_t Now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    void Start() { _last = Now(); }
    void Lap(int part) {
        const int64_t now = Now();
        _parts[part] += now - _last;
        _last = now;
    }
    void Report(benchmark::State& state, size_t frames, const char* first, const char* second) {
        const auto us = [&](int64_t ns) { return double(ns) / 1000.0 / double(frames); };
        state.counters[first] = us(_parts[0]);
        state.counters[second] = us(_parts[1]);
    }
};

// The horde sizes every horde benchmark runs at.
void HordeSizes(benchmark::internal::Benchmark* b) {
    for (int zombies : {50, 100, 200, 400})
        b->Arg(zombies);
    b->Unit(benchmark::kMicrosecond);
}

// The horde's own work in one frame with one physics step: every zombie's path query and
// steering, its animation parameters, its turn and push, then the step with its contacts.
void BM_HordeSim(benchmark::State& state) {
    HordeFarm farm(state.range(0));
    if (!farm.Load()) {
        state.SkipWithError("Old Farm with the horde did not load");
        return;
    }
    SplitTimer split;
    auto step = [&] {
        split.Start();
        for (ZombieControllerScript* z : farm.zombies) {
            z->GenerateWayPoint();
            z->UpdateAnimationState();
        }
        for (ZombieControllerScript* z : farm.zombies)
            z->TurnAndMove();
        split.Lap(0);
        farm.physics.FixedStep(Time::kFixedDeltaTime);
        split.Lap(1);
    };
    for (int i = 0; i < 60; ++i)
        step();
    split = {};
    const size_t before = bench::AllocationCount();
    size_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    Report(state, bench::AllocationCount() - before, frames, farm.zombies.size());
    split.Report(state, frames, "paths_us", "physics_us");
    int attacking = 0;
    for (const ZombieControllerScript* z : farm.zombies)
        attacking += z->_isAttacking ? 1 : 0;
    state.counters["attacking"] = attacking;
}
BENCHMARK(BM_HordeSim)->Apply(HordeSizes);

// A Bullet world of the horde's shapes: each zombie a capsule body with a sphere sensor it
// carries, on the level's ground.
struct RawHorde {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btStaticPlaneShape groundShape{btVector3(0, 1, 0), 0};
    btCollisionObject ground;
    btCapsuleShape capsule{0.33f, 1.8f - 2 * 0.33f};
    btSphereShape sensor{0.7f};
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> sensors;

    struct CountContacts : btCollisionWorld::ContactResultCallback {
        int _count = 0;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            _count += cp.getDistance() <= 0 ? 1 : 0;
            return 0;
        }
    };

    explicit RawHorde(const std::vector<Vec3>& at) {
        world.setGravity(btVector3(0, -9.81f, 0));
        ground.setCollisionShape(&groundShape);
        world.addCollisionObject(&ground);
        btVector3 inertia(0, 0, 0);
        capsule.calculateLocalInertia(60, inertia);
        for (const Vec3& p : at) {
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(p.x, p.y + 0.9f, p.z));
            states.push_back(std::make_unique<btDefaultMotionState>(t));
            btRigidBody::btRigidBodyConstructionInfo info(60, states.back().get(), &capsule,
                                                          inertia);
            bodies.push_back(std::make_unique<btRigidBody>(info));
            bodies.back()->setAngularFactor(0);
            bodies.back()->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(bodies.back().get());
            sensors.push_back(std::make_unique<btCollisionObject>());
            sensors.back()->setCollisionShape(&sensor);
            sensors.back()->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            sensors.back()->setWorldTransform(t);
            world.addCollisionObject(sensors.back().get());
        }
    }
    ~RawHorde() {
        for (auto& s : sensors)
            world.removeCollisionObject(s.get());
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        world.removeCollisionObject(&ground);
    }
    // Every body pushed towards the goal, one step, each sensor moved with its body and asked
    // what it touches.
    int Step(const btVector3& goal) {
        for (auto& b : bodies) {
            btVector3 d = goal - b->getWorldTransform().getOrigin();
            d.setY(0);
            if (d.length2() > 1e-6f)
                d.normalize();
            b->setLinearVelocity(d * 1.6f);
        }
        world.stepSimulation(Time::kFixedDeltaTime, 0, Time::kFixedDeltaTime);
        CountContacts contacts;
        for (size_t i = 0; i < sensors.size(); ++i) {
            sensors[i]->setWorldTransform(bodies[i]->getWorldTransform());
            world.contactTest(sensors[i].get(), contacts);
        }
        return contacts._count;
    }
};

// The floor: the same searches, one per zombie, from where the zombies stand to the player,
// straight on Detour over the same mesh, and one raw Bullet step of the horde's shapes.
void BM_HordeLimit(benchmark::State& state) {
    HordeFarm farm(state.range(0));
    if (!farm.Load()) {
        state.SkipWithError("Old Farm with the horde did not load");
        return;
    }
    NavMeshSurface* surface = NavMeshSurface::Active(farm.engine);
    if (!surface || !surface->Mesh()) {
        state.SkipWithError("Old Farm has no baked mesh");
        return;
    }
    std::vector<Vec3> starts;
    for (const ZombieControllerScript* z : farm.zombies)
        starts.push_back(z->GetTransform().Position());
    const Vec3 goal = farm.player->GetTransform().Position();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(surface->Mesh()->Internal()._mesh, 2048);
    dtQueryFilter filter;
    const float reach[3] = {surface->_snapReach, surface->_snapHeight, surface->_snapReach};
    dtPolyRef polys[512];
    float straight[NavPath::kMaxCorners * 3];
    RawHorde raw(starts);
    size_t corners = 0;
    SplitTimer split;
    auto step = [&] {
        split.Start();
        for (const Vec3& start : starts) {
            dtPolyRef startRef = 0, endRef = 0;
            float startPos[3], endPos[3];
            query->findNearestPoly(&start.x, reach, &filter, &startRef, startPos);
            query->findNearestPoly(&goal.x, reach, &filter, &endRef, endPos);
            int polyCount = 0;
            query->findPath(startRef, endRef, startPos, endPos, &filter, polys, &polyCount, 512);
            int cornerCount = 0;
            if (polyCount > 0)
                query->findStraightPath(startPos, endPos, polys, polyCount, straight, nullptr,
                                        nullptr, &cornerCount, NavPath::kMaxCorners);
            corners += size_t(cornerCount);
        }
        split.Lap(0);
        benchmark::DoNotOptimize(raw.Step(btVector3(goal.x, goal.y, goal.z)));
        split.Lap(1);
    };
    for (int i = 0; i < 60; ++i)
        step();
    split = {};
    const size_t before = bench::AllocationCount();
    size_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    Report(state, bench::AllocationCount() - before, frames, farm.zombies.size());
    split.Report(state, frames, "paths_us", "physics_us");
    state.counters["corners/query"] = double(corners) / double((frames + 60) * starts.size());
    // The touching pairs per zombie after the last step, to tell a step that is dearer per
    // zombie because the pile touches more neighbours from one whose contacts cost more.
    int touching = 0;
    for (int m = 0; m < raw.dispatcher.getNumManifolds(); ++m)
        touching += raw.dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0 ? 1 : 0;
    state.counters["touching/zombie"] = double(touching) / double(starts.size());
    dtFreeNavMeshQuery(query);
}
BENCHMARK(BM_HordeLimit)->Apply(HordeSizes);

// The whole frame of the game with the horde: input, the fixed steps, every component, the
// animators posing every rig, the canvas and the renderer counting its draws headless.
void BM_HordeFrame(benchmark::State& state) {
    HordeFarm farm(state.range(0));
    if (!farm.Load()) {
        state.SkipWithError("Old Farm with the horde did not load");
        return;
    }
    farm.Frames(60);
    const size_t before = bench::AllocationCount();
    size_t frames = 0;
    for (auto _ : state) {
        farm.engine.Frame(1.0 / 60);
        ++frames;
    }
    Report(state, bench::AllocationCount() - before, frames, farm.zombies.size());
    state.counters["drawCalls"] = double(farm.renderer.DrawCalls());
}
BENCHMARK(BM_HordeFrame)->Apply(HordeSizes);

}  // namespace
