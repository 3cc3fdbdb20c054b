// Cost of posing a crowd of procedurally animated characters every frame, with the parameters
// set the way the game sets them, and proof that a steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "enemies/RegisterEnemiesComponents.h"
#include "platform/animation/Animation.h"
#include "platform/core/Core.h"
#include "player/RegisterPlayerComponents.h"

using namespace hh;

namespace {
constexpr AnimatorParam kHorizontal("Horizontal");
constexpr AnimatorParam kVertical("Vertical");
constexpr AnimatorParam kIsAim("IsAim");
constexpr AnimatorParam kIsMoving("IsMoving");
constexpr AnimatorParam kIsAttacking("IsAttacking");
constexpr AnimatorParam kGetDamage("GetDamage");
constexpr AnimatorParam kNpcAction("npcAction");

// Bones as the rig prefab has them, each carrying one body part.
Object* BuildCharacter(World& world, const Vec3& at) {
    Object* root = world.CreateObject("Character");
    root->GetTransform().SetLocalPosition(at);
    auto bone = [&](const char* name, Object* under, Vec3 offset) {
        Object* o = world.CreateObject(name, under);
        o->GetTransform().SetLocalPosition(offset);
        world.CreateObject("Part", o)->GetTransform().SetLocalPosition(offset * 0.5f);
        return o;
    };
    Object* hips = bone("Hips", root, {0, 0.95f, 0});
    Object* chest = bone("Chest", hips, {0, 0.2f, 0});
    bone("Head", chest, {0, 0.35f, 0});
    for (int side = -1; side <= 1; side += 2) {
        const std::string s = side < 0 ? ".L" : ".R";
        Object* arm = bone(("UpperArm" + s).c_str(), chest, {0.22f * side, 0.28f, 0});
        bone(("LowerArm" + s).c_str(), arm, {0, -0.28f, 0});
        Object* leg = bone(("UpperLeg" + s).c_str(), hips, {0.1f * side, -0.05f, 0});
        bone(("LowerLeg" + s).c_str(), leg, {0, -0.42f, 0});
    }
    return root;
}

// Sets parameters every frame as the game's characters do.
struct Driver : Component {
    Animator* _animator = nullptr;
    AimSolver* _solver = nullptr;
    Recoil* _recoil = nullptr;
    int _kind = 0;  // 0 player, 1 zombie, 2 bystander
    int _frame = 0;
    void Update() override {
        const float dt = GetEngine().GetTime().DeltaTime();
        ++_frame;
        switch (_kind) {
            case 0:
                _animator->SetFloat(kHorizontal, (_frame / 90) % 2 ? 1.0f : 0.0f, 0.1f, dt);
                _animator->SetFloat(kVertical, 1, 0.1f, dt);
                _animator->SetBool(kIsAim, true);
                _solver->SetTarget(GetTransform().Position() + Vec3(5, 1.4f, 5));
                if (_frame % 12 == 0)
                    _recoil->Fire(1);
                break;
            case 1:
                _animator->SetBool(kIsMoving, (_frame / 200) % 3 != 2);
                _animator->SetBool(kIsAttacking, (_frame / 200) % 3 == 2);
                if (_frame % 97 == 0)
                    _animator->SetTrigger(kGetDamage);
                break;
            default:
                _animator->SetInteger(kNpcAction, _frame % 400 == 0 ? 1 + _frame % 4 : 0);
                break;
        }
    }
};

void BuildCrowd(Engine& engine, int count) {
    RegisterPlayerComponents();
    RegisterEnemiesComponents();
    for (int i = 0; i < count; ++i) {
        Object* c =
            BuildCharacter(engine.GetWorld(), Vec3(float(i % 20) * 2, 0, float(i / 20) * 2));
        auto* driver = c->AddComponent<Driver>();
        driver->_kind = i % 10 == 0 ? 0 : (i % 10 == 9 ? 2 : 1);
        static constexpr const char* kControllers[] = {"Player", "Zombie", "Bystander"};
        driver->_animator = c->AddComponent<Animator>();
        driver->_animator->SetController(AnimatorController::Find(kControllers[driver->_kind]));
        driver->_animator->SetSpeed(0.8f + 0.004f * float(i % 100));
        if (driver->_kind == 0) {
            driver->_solver = c->AddComponent<AimSolver>();
            driver->_recoil = c->AddComponent<Recoil>();
        }
    }
}
}  // namespace

// A frame of the engine with `range(0)` animated characters (one in ten an aiming, firing
// player; one in ten a bystander; the rest zombies walking, attacking and getting hit).
static void BM_AnimatedCrowdFrame(benchmark::State& state) {
    Engine engine;
    BuildCrowd(engine, int(state.range(0)));
    // Past the climbs, and through every state once, before measuring.
    for (int i = 0; i < 700; ++i)
        engine.Frame(1.0 / 60);
    const size_t before = bench::AllocationCount();
    size_t frames = 0;
    for (auto _ : state) {
        engine.Frame(1.0 / 60);
        ++frames;
    }
    state.counters["allocs/frame"] = double(bench::AllocationCount() - before) / double(frames);
    state.counters["characters"] = double(state.range(0));
    state.SetItemsProcessed(int64_t(frames) * state.range(0));
}
BENCHMARK(BM_AnimatedCrowdFrame)->Arg(200);
