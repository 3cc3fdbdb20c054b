#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/Math.h"
#include "platform/core/ServerMember.h"
#include "platform/physics/PhysicsWorld.h"

namespace hh {

class PhysicsWorld;
namespace detail {
struct BodyData;
struct PhysicsAccess;
}  // namespace detail

// A simulated body. Its shape is the union of the solid colliders on its object and on
// descendants that have no body of their own; its centre of mass is the mean centre of those
// colliders. Dynamic bodies write their pose to the transform after each step and take a pose
// the game sets on the transform before the next; kinematic ones follow their transform and
// push dynamic bodies without being pushed. Velocities and impulses work before the body is
// in a world too; they take effect once it is.
class PhysicsBody : public ServerMember<PhysicsBody, PhysicsWorld> {
public:
    PhysicsBody();
    ~PhysicsBody() override;

    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0.0f;          // share of linear velocity lost per second
    float _angularDrag = 0.05f;  // share of angular velocity lost per second
    // Radians per second; 0 keeps contacts and impulses from ever turning the body (it turns
    // only when the game sets its rotation).
    float _maxAngularVelocity = 7.0f;

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& radiansPerSecond);
    Vec3 Position() const;
    Quat Rotation() const;
    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    Vec3 WorldCenterOfMass() const;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    float MaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    void SetUseGravity(bool useGravity);

    // Momentum changes: the velocity changes by impulse / mass at once. Kinematic bodies
    // ignore them.
    void AddImpulse(const Vec3& impulse);
    void AddImpulseAtPosition(const Vec3& impulse, const Vec3& worldPoint);
    // A blast at `centre`: pushes away from the centre lowered by `upwardsModifier`, full
    // strength at the centre falling linearly to nothing at `radius` and nothing beyond it;
    // a radius of 0 gives full strength at any distance.
    void AddExplosionImpulse(float force, const Vec3& centre, float radius,
                             float upwardsModifier = 0.0f);
    // The share of an explosion's force that reaches a body `distance` from its centre.
    static float ExplosionFalloff(float distance, float radius);

    bool IsSleeping() const;
    void WakeUp();

    // Whether the body takes part in the simulation at all (a ragdoll switches its bones off
    // while the animation drives them). Separate from the enable flag.
    void SetSimulated(bool simulated);
    bool IsSimulated() const { return _simulated; }
    bool IsInWorld() const;

    static void DeclareFields(FieldTable<PhysicsBody>& table);

protected:
private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsAccess;
    void ApplyMassProperties();
    std::unique_ptr<detail::BodyData> _data;
    bool _simulated = true;
};

}  // namespace hh
