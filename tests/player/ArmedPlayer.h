/*
 * Loads a small JSON scene into an engine with headless input and audio before each test, then
 * lets the test step time, swap weapons and read results back. Load finds the player, and every
 * helper that touches the player works through that pointer, so a scene has to be loaded first;
 * SetUp does this with the plain Yard. A test steers by setting walk and aim, which Frames copies
 * into the input axes before each engine frame, so a new value acts from the next Frames call on.
 */
#pragma once

// The player of the shipped prefab on open ground with the ammunition gauge, driven frame by
// frame (no on-screen sticks: the test holds the axes itself),
// for the tests of weapons, projectiles and bonuses.
#include <gtest/gtest.h>

#include <string>

#include "app/RegisterComponents.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "player/MeleeScript.h"
#include "player/MissleScript.h"
#include "player/PlayerControllerScript.h"
#include "presentation/CanvasControllerScript.h"

namespace hh::test {
// The player in the shipped prefab on open ground, with the map's HUD; `extra` adds objects.
inline std::string Yard(const std::string& extra = "") {
    // `extra` is pasted directly behind the last object of the array, so a non-empty value must
    // begin with a comma, as in `, {"name": "Crate"}`. The two Joystick objects carry no
    // components, which leaves the stick axes to Frames.
    return R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, -15],
         "rotation": [50, 0, 0],
         "components": [{"type": "Camera", "_orthographic": true, "_orthographicSize": 8}]},
        {"name": "Ground", "tag": "Spawnable", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "_size": [200, 1, 200]}]},
        {"name": "Canvas",
         "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                        {"type": "CanvasControllerScript"}],
         "children": [
           {"name": "AmmoBars", "components": [{"type": "RectTransform"}], "children": [
             {"name": "Bar 1", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
             {"name": "Bar 2", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
           {"name": "InteractWithVehicle", "components": [{"type": "RectTransform"}],
            "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
           {"name": "Shift"}, {"name": "Brake"}, {"name": "VehicleFuelBars"}, {"name": "Vehicle Arrows"},
           {"name": "Joystick 1"}, {"name": "Joystick 2"}]},
        {"prefab": "PlayerRoot", "name": "Player Root"})" +
           extra + "]}";
}

// What Take passes to ChangeWeapon, in the order id, damage, force, gap between shots, rounds,
// prefab name. The constants below are positional, so reordering the fields changes their meaning.
struct Weapon {
    int _id;
    float _damage, _force, _gap;
    int _rounds;
    const char* _model;
};
constexpr Weapon kPistol{1, 30, 6, 0.3f, 30, "WeaponPistol"};
constexpr Weapon kRifle{2, 20, 8, 0.5f, 10, "WeaponRifle"};
constexpr Weapon kLauncher{4, 100, 40, 2, 5, "WeaponRocketLauncher"};
constexpr Weapon kShotgun{5, 25, 10, 0.7f, 8, "WeaponShotgun"};

// The engine is declared first because the other systems are constructed from it; members are
// destroyed in reverse order, so it also outlives them.
struct Armed : testing::Test {
    Engine engine;
    InputSystem input{engine, InputSystem::Mode::Headless};
    PhysicsWorld physics{engine};
    AudioSystem audio{engine, AudioSystem::Mode::Headless};
    UiSystem ui{engine};
    PlayerControllerScript* player = nullptr;
    Vec2 walk{0, 0}, aim{0, 0};

    void SetUp() override { Load(Yard()); }
    // Runs before the members are destroyed, so the world's objects are cleared while input,
    // physics, audio and UI still exist.
    void TearDown() override { engine.GetWorld().Clear(false); }
    // A failed ASSERT leaves only this function, with player not updated. From SetUp that keeps
    // the test body from running; a test that calls Load itself carries on unless it checks.
    void Load(const std::string& scene) {
        RegisterAllComponents();
        Paths::SetAssetsDir(HH_TEST_ASSETS_DIR);
        ASSERT_TRUE(SceneLoader::LoadSceneText(engine, scene, "yard.json"));
        player = World().Find("Player Root/Player")->GetComponent<PlayerControllerScript>();
        Frames(20);  // stand on the ground
    }
    hh::World& World() { return engine.GetWorld(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            input.SetControlAxis("Horizontal 1", walk.x);
            input.SetControlAxis("Vertical 1", walk.y);
            input.SetControlAxis("Horizontal 2", aim.x);
            input.SetControlAxis("Vertical 2", aim.y);
            engine.Frame(1.0 / 60);
        }
    }
    // Frames until the next shot leaves; the physics steps it took.
    int StepsToNextShot(int maxFrames = 600) {
        // Counts physics steps, not frames, from the call to the frame in which the shot counter
        // changes. With no shot inside maxFrames (600 frames are 10 seconds) the result is -1.
        const int shots = player->_shotsFired;
        const int start = physics.StepCount();
        for (int i = 0; i < maxFrames && player->_shotsFired == shots; ++i)
            Frames(1);
        return player->_shotsFired == shots ? -1 : physics.StepCount() - start;
    }
    Object* Model(const char* prefab) {
        Object* source = SceneLoader::FindPrefab(World(), prefab);
        return source ? World().Instantiate(*source) : nullptr;
    }
    // A handle: a weapon change may destroy the model at once.
    Handle<Object> Take(const Weapon& w, int rounds = -1) {
        Object* model = Model(w._model);
        // Taken before ChangeWeapon, while the pointer is certainly still good.
        const Handle<Object> handle(model);
        // Only a negative count falls back to the weapon's own rounds: Take(kRifle) loads 10,
        // while Take(kRifle, 0) hands over an empty rifle.
        player->ChangeWeapon({._weaponID = w._id,
                              ._bulletsDamage = w._damage,
                              ._bulletsForce = w._force,
                              ._shotGaps = w._gap,
                              ._ammoCount = rounds < 0 ? w._rounds : rounds,
                              ._weapon = model});
        return handle;
    }
    Object* Slot(int i) { return player->_weaponHand->Child(size_t(i)); }
    float AmmoGauge() { return CanvasControllerScript::Instance(engine)->_ammoBar1->FillAmount(); }
    bool AmmoBarsShown() { return World().Find("Canvas/AmmoBars")->ActiveSelf(); }
    Object* PoolSlot(int i) { return player->_missles[size_t(i)].Get(); }
    // The slot must hold an object with a child of this name, since the chain is followed without
    // checks.
    MissleScript* Projectile(int slot, const char* name) {
        return PoolSlot(slot)->Find(name)->GetComponent<MissleScript>();
    }
};

}  // namespace hh::test
