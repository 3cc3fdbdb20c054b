#pragma once

#include <string>

#include "enemies/RegisterEnemiesComponents.h"
#include "game/RegisterGameComponents.h"
#include "platform/animation/Animation.h"
#include "platform/core/Core.h"
#include "player/RegisterPlayerComponents.h"

namespace hh::test {

// A humanoid rig as the prefabs build it: bones facing +z at rest, limbs hanging down, with a
// marker at the end of each lower limb so tests can see where hands and feet go.
inline Object* BuildRig(World& world, const std::string& name, Object* parent = nullptr) {
    Object* root = world.CreateObject(name, parent);
    auto bone = [&](const char* boneName, Object* under, Vec3 at) {
        Object* o = world.CreateObject(boneName, under);
        o->GetTransform().SetLocalPosition(at);
        return o;
    };
    Object* hips = bone("Hips", root, {0, 0.95f, 0});
    Object* chest = bone("Chest", hips, {0, 0.2f, 0});
    bone("Head", chest, {0, 0.35f, 0});
    for (int side = -1; side <= 1; side += 2) {
        const char* s = side < 0 ? "L" : "R";
        Object* upperArm =
            bone((std::string("UpperArm.") + s).c_str(), chest, {0.22f * side, 0.28f, 0});
        Object* lowerArm = bone((std::string("LowerArm.") + s).c_str(), upperArm, {0, -0.28f, 0});
        bone((std::string("Hand.") + s).c_str(), lowerArm, {0, -0.26f, 0});
        Object* upperLeg =
            bone((std::string("UpperLeg.") + s).c_str(), hips, {0.1f * side, -0.05f, 0});
        Object* lowerLeg = bone((std::string("LowerLeg.") + s).c_str(), upperLeg, {0, -0.42f, 0});
        bone((std::string("Foot.") + s).c_str(), lowerLeg, {0, -0.42f, 0});
    }
    return root;
}

// The platform has no characters of its own: these tests drive the game's, registered by
// the folders that write them.
inline void RegisterCharacterControllers() {
    RegisterPlayerComponents();
    RegisterEnemiesComponents();
    RegisterGameComponents();
}

inline Animator* AddAnimator(Object& root, std::string_view controller) {
    RegisterCharacterControllers();
    auto* a = root.AddComponent<Animator>();
    a->SetController(AnimatorController::Find(controller));
    return a;
}

// The position of `path` under `root` in the root's own axes.
inline Vec3 LocalPoint(Object& root, std::string_view path) {
    return root.GetTransform().InverseTransformPoint(root.Find(path)->GetTransform().Position());
}

inline void RunFrames(Engine& engine, int frames, double dt = 1.0 / 60) {
    for (int i = 0; i < frames; ++i)
        engine.Frame(dt);
}

}  // namespace hh::test
