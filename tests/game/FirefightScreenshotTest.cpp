// A firefight on Old Farm drawn in a real window: the rifle fired into the first zombie to come
// close, then a rocket launcher taken and fired at it, with bonuses lying about.
// Set HH_SHOT_DIR to keep the picture (firefight.png) for a person to look at.
#include <gtest/gtest.h>

#include "enemies/ZombieControllerScript.h"
#include "game/BonusControllerScript.h"
#include "game/GameManagerScript.h"
#include "platform/input/InputScript.h"
#include "player/PlayerControllerScript.h"
#include "progress/ProgressKeys.h"
#include "support/WindowedScene.h"

using namespace hh;

namespace {
constexpr int kRifle = 2;
constexpr int kRocketLauncher = 4;

// The bonus template of the map's list that hands over weapon `weaponId`.
const Object* BonusTemplate(const GameManagerScript& manager, int weaponId) {
    for (const Handle<Object>& h : manager._bonuses) {
        const Object* o = h.Get();
        const auto* b = o ? o->GetComponent<BonusControllerScript>() : nullptr;
        if (b && b->_weaponID == weaponId)
            return o;
    }
    return nullptr;
}

// The nearest zombie that is out of the ground and alive, or nullptr.
const Object* NearestZombie(const GameManagerScript& manager, const Vec3& from, float& distance) {
    const Object* nearest = nullptr;
    for (const Handle<Object>& h : manager.Rounds()._zombies) {
        const Object* pooled = h.Get();
        const Object* zombie = pooled && pooled->ActiveSelf() ? pooled->Find("Zombie") : nullptr;
        const auto* z = zombie ? zombie->GetComponent<ZombieControllerScript>() : nullptr;
        if (!z || !z->IsAlive() || z->State() == ZombieControllerScript::LifeState::Climbing)
            continue;
        const float d = glm::distance(zombie->GetTransform().Position(), from);
        if (!nearest || d < distance) {
            nearest = zombie;
            distance = d;
        }
    }
    return nearest;
}

// Whether any pool slot's child `name` is showing its particle effect.
bool SlotEffectPlaying(const PlayerControllerScript& player, const char* name) {
    for (const Handle<Object>& slot : player._missles) {
        const Object* s = slot.Get();
        const Object* o = s ? s->Find(name) : nullptr;
        const auto* effect =
            o && o->ActiveInHierarchy() ? o->GetComponent<ParticleEffect>() : nullptr;
        if (effect && effect->IsPlaying())
            return true;
    }
    return false;
}

// Whether any projectile named `name` ("Bullet", "Rocket") is out, trailing its tracer.
bool InFlight(const PlayerControllerScript& player, const char* name) {
    for (const Handle<Object>& slot : player._missles) {
        const Object* s = slot.Get();
        const Object* b = s ? s->Find(name) : nullptr;
        if (b && b->ActiveInHierarchy())
            return true;
    }
    return false;
}
}  // namespace

TEST(FirefightScreenshot, RifleFireThenARocketsBlastAmongBonusesLyingAbout) {
    std::string why;
    const std::unique_ptr<test::WindowedScene> open = test::WindowedScene::Open(960, 540, why);
    if (!open)
        GTEST_SKIP() << "screenshot test skipped: " << why;
    test::WindowedScene& scene = *open;
    ProgressKeys::RunFirstTimeInitialization(scene.Store());
    InputSystem& input = scene.Input();
    ASSERT_TRUE(scene.Load("Old Farm"));
    GameManagerScript* manager = GameManagerScript::Instance(scene.GetEngine());
    ASSERT_NE(manager, nullptr);
    Object* playerObject = scene.GetWorld().Find("Player Root/Player");
    ASSERT_NE(playerObject, nullptr);
    PlayerControllerScript* player = playerObject->GetComponent<PlayerControllerScript>();
    ASSERT_NE(player, nullptr);
    const Object* rocketBonus = BonusTemplate(*manager, kRocketLauncher);
    const Object* rifleBonus = BonusTemplate(*manager, kRifle);
    ASSERT_TRUE(rocketBonus && rifleBonus);

    auto frame = [&](bool capture) { scene.Frame(capture); };
    auto drop = [&](const Object& bonus, const Vec3& at) {
        scene.GetWorld().Instantiate(bonus, at, Quat(1, 0, 0, 0));
    };
    // Holds the aim stick along `dir` (zero: released) for the next frame. As a script line,
    // since the on-screen aim stick at rest writes its own 0 each frame.
    auto hold = [&](const Vec3& dir) {
        InputScript script;
        std::string error;
        const std::string line = "0 axis Horizontal 2 " + std::to_string(dir.x) +
                                 "\n0 axis Vertical 2 " + std::to_string(dir.z) + "\n";
        EXPECT_TRUE(InputScript::Parse(line, "aim", script, error)) << error;
        input.Replay(std::move(script));
    };
    // One frame aiming at the nearest zombie within `reach`, the stick released when none is.
    Vec3 aimed(0, 0, 1);
    auto aim = [&](float reach) {
        const Vec3 from = playerObject->GetTransform().Position();
        float d = 0;
        const Object* z = NearestZombie(*manager, from, d);
        const bool near = z && d < reach && d > 0.5f;
        if (near)
            aimed = (z->GetTransform().Position() - from) / d;
        hold(near ? aimed : Vec3(0));
        frame(false);
    };

    for (int i = 0; i < 30; ++i)
        frame(false);
    ASSERT_EQ(player->WeaponId(), 3) << "the starting melee weapon is in hand";
    const Vec3 feet = playerObject->GetTransform().Position();
    drop(*rifleBonus, feet);
    // Two more lie in view for later: they bob and spin on the ground.
    drop(*rocketBonus, feet + Vec3(-4, 0, -3));
    drop(*rifleBonus, feet + Vec3(4, 0, -4));
    for (int i = 0; i < 3; ++i)
        frame(false);
    ASSERT_EQ(player->WeaponId(), kRifle);

    // Round 1's zombies climb out and come in; the rifle opens up on the first to come close
    // and stops at the first blood.
    int frames = 0;
    while (!SlotEffectPlaying(*player, "BloodHit") && frames++ < 60 * 40)
        aim(8);
    ASSERT_TRUE(SlotEffectPlaying(*player, "BloodHit")) << "no bullet drew blood within 40 s";

    // The rocket launcher from the ground at the feet (the stick released until the bonus has
    // gone, 0.1 s after the pickup), then a rocket at the nearest zombie.
    hold(Vec3(0));
    drop(*rocketBonus, playerObject->GetTransform().Position());
    for (int i = 0; i < 8; ++i) {
        hold(Vec3(0));
        frame(false);
    }
    ASSERT_EQ(player->WeaponId(), kRocketLauncher);
    frames = 0;
    while (!SlotEffectPlaying(*player, "Explosion") && frames++ < 60 * 5)
        aim(14);
    ASSERT_TRUE(SlotEffectPlaying(*player, "Explosion")) << "no rocket blast within 5 s";
    for (int i = 0; i < 5; ++i)  // the fireball grows
        aim(14);
    frame(true);
    EXPECT_TRUE(SlotEffectPlaying(*player, "BloodExplosion")) << "the rocket hit a zombie";
    EXPECT_TRUE(player->_rpgFire.Get() && player->_rpgFire.Get()->IsPlaying())
        << "the launcher's flash and smoke";
    EXPECT_TRUE(InFlight(*player, "Rocket") || InFlight(*player, "Bullet")) << "a trail";
    EXPECT_GE(manager->Bonuses().BonusesLying(), 2);
    EXPECT_GE(manager->Tally().KillsBy(ZombieControllerScript::HitCause::Rocket), 1);

    int width = 0, height = 0;
    const std::vector<uint8_t>& pixels = scene.Pixels(width, height);
    ASSERT_EQ(width, 960);
    ASSERT_EQ(height, 540);
    // The blast's fire: bright orange pixels somewhere in the picture.
    int fire = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        fire += pixels[i] > 230 && pixels[i + 1] > 110 && pixels[i + 1] < 200 && pixels[i + 2] < 90;
    EXPECT_GT(fire, 100) << "the blast is drawn";
    scene.KeepPicture("firefight.png");
}
