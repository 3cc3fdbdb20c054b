#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/NamedEnum.h"
#include "platform/core/ServerMember.h"
#include "platform/physics/PhysicsWorld.h"

namespace hh {

class PhysicsWorld;
class PhysicsBody;
namespace detail {
struct RagdollData;
}

enum class RagdollState { Alive = 0, Dead = 1, Frozen = 2 };
enum class RagdollMode { Active = 0, Kinematic = 1, Disabled = 2 };

struct RagdollStateNames {
    static constexpr const char* kNames[] = {"Alive", "Dead", "Frozen"};
    static constexpr const char* kWhat = "a ragdoll state";
};
struct RagdollModeNames {
    static constexpr const char* kNames[] = {"Active", "Kinematic", "Disabled"};
    static constexpr const char* kWhat = "a ragdoll mode";
};
template <>
struct FieldTraits<RagdollState> : NamedEnumTraits<RagdollState, RagdollStateNames> {};
template <>
struct FieldTraits<RagdollMode> : NamedEnumTraits<RagdollMode, RagdollModeNames> {};

// One bone of the ragdoll with the body that simulates it.
struct RagdollMuscle {
    Handle<Object> _bone;
    Handle<PhysicsBody> _body;  // reads as empty once the bone or its body is gone
};

// Turns a character rig into a limp ragdoll and back. The bones are named by object paths;
// a bone without a body of its own gets one, with a box collider along the limb. While alive
// the bodies follow the animated bones as kinematic bodies (mode disabled: they take no part
// at all). Dead or frozen hands the bones to the joined, limp bodies from their current pose and
// motion; frozen reports frozen once every body has come to rest (or after `_maxSettleTime`)
// and then stops simulating them. Alive again returns the bones to their animation.
class RagdollController : public ServerMember<RagdollController, PhysicsWorld> {
public:
    RagdollController();
    ~RagdollController() override;

    Handle<Object> _hips, _chest, _head;
    Handle<Object> _upperArmL, _lowerArmL, _upperArmR, _lowerArmR;
    Handle<Object> _upperLegL, _lowerLegL, _upperLegR, _lowerLegR;
    RagdollState _state = RagdollState::Alive;
    RagdollMode _mode = RagdollMode::Disabled;
    float _totalMass = 70;        // shared among generated bodies
    float _settleSpeed = 0.2f;    // units per second below which a body counts as at rest
    float _settleTime = 0.5f;     // seconds every body must stay at rest
    float _maxSettleTime = 6.0f;  // a ragdoll that keeps twitching freezes after this long

    RagdollState State() const { return _state; }
    void SetState(RagdollState state);
    RagdollMode Mode() const { return _mode; }
    void SetMode(RagdollMode mode);
    bool IsFrozen() const;
    const std::vector<RagdollMuscle>& Muscles();

    static void DeclareFields(FieldTable<RagdollController>& table);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void PreStep(float dt);
    void PostStep(float dt);
    void OnBodyRemoved(PhysicsBody& body);
    void OnRemovedFromWorld();
    bool Build();
    void PlaceJoints();
    void Apply();
    void IgnoreOwnBodies();
    std::unique_ptr<detail::RagdollData> _data;
};

}  // namespace hh
