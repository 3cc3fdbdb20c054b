/*
 * Wraps a Bullet rigid body and keeps it consistent with the component's settings and the object's
 * transform. Bullet's origin is the centre of mass while the game works with the object's origin,
 * so poses are converted on the way in and out. Setters that change the kind of body (static,
 * dynamic, kinematic) or its part in the simulation go through the world's AddBody, which enters
 * it again under the right filter. Other settings reach Bullet through ApplyMassProperties. Until
 * the body is first placed, its pose is read from the transform.
 */
#include "platform/physics/PhysicsBody.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/physics/BulletData.h"
#include "platform/physics/PhysicsWorld.h"

namespace hh {

using detail::FromBt;
using detail::ToBt;

PhysicsBody::PhysicsBody() : _data(std::make_unique<detail::BodyData>()) {
    // No motion state is given, so poses are exchanged explicitly through the rigid body's world
    // transform.
    btRigidBody::btRigidBodyConstructionInfo info(_mass, nullptr, &_data->_compound);
    _data->_rigid = std::make_unique<btRigidBody>(info);
    _data->_rigid->setUserPointer(this);
    // ColliderOf takes user index 1 to mean the pointer is a Collider; 2 keeps this one from being
    // cast to the wrong type.
    _data->_rigid->setUserIndex(2);
}

PhysicsBody::~PhysicsBody() = default;

bool PhysicsBody::IsInWorld() const {
    return _data->_rigidInWorld;
}

Vec3 PhysicsBody::Velocity() const {
    return FromBt(_data->_rigid->getLinearVelocity());
}

void PhysicsBody::SetVelocity(const Vec3& velocity) {
    if (_isKinematic)
        return;
    _data->_rigid->setLinearVelocity(ToBt(velocity));
    // A zero velocity does not wake a sleeping body; any other must, or Bullet would not move it.
    if (glm::dot(velocity, velocity) > 0)
        _data->_rigid->activate(true);
}

Vec3 PhysicsBody::AngularVelocity() const {
    return FromBt(_data->_rigid->getAngularVelocity());
}

void PhysicsBody::SetAngularVelocity(const Vec3& radiansPerSecond) {
    if (_isKinematic)
        return;
    Vec3 w = radiansPerSecond;
    const float length = glm::length(w);
    // Shortens the vector and keeps its axis: with a limit of 7, (0, 14, 0) becomes (0, 7, 0). A
    // limit of 0 gives zero.
    if (length > _maxAngularVelocity)
        w = length > 0 ? w * (_maxAngularVelocity / length) : w;
    _data->_rigid->setAngularVelocity(ToBt(w));
    if (length > 0)
        _data->_rigid->activate(true);
}

Vec3 PhysicsBody::Position() const {
    if (!_data->_placed)
        return GetTransform().Position();
    const btTransform& t = _data->_rigid->getWorldTransform();
    // Steps back from the centre of mass to the object's origin: a Bullet origin of (0, 3, 0) with
    // an unrotated centre of mass (0, 1, 0) gives (0, 2, 0).
    return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * _data->_centerOfMass;
}

Quat PhysicsBody::Rotation() const {
    if (!_data->_placed)
        return GetTransform().Rotation();
    return FromBt(_data->_rigid->getWorldTransform().getRotation());
}

Vec3 PhysicsBody::WorldCenterOfMass() const {
    if (!_data->_placed)
        return GetTransform().Position() + GetTransform().Rotation() * _data->_centerOfMass;
    return FromBt(_data->_rigid->getWorldTransform().getOrigin());
}

// Moves the object and the simulated body together, so the next step does not see a teleport
// it has to correct.
static void Place(PhysicsBody& body, detail::BodyData& data, const Vec3& p, const Quat& q) {
    Transform& t = body.GetTransform();
    t.SetPositionAndRotation(p, q);
    const btTransform pose = ToBt(p + q * data._centerOfMass, q);
    data._rigid->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between its interpolation
    // pose and its current one, so the old interpolation pose is left in place for those.
    if (!body.IsKinematic())
        data._rigid->setInterpolationWorldTransform(pose);
    // Read after the transform was set, so the version stored is the one this move produced.
    data._syncedVersion = t.Version();
    data._placed = true;
    data._rigid->activate(true);
    // Refreshes the bounds at once, so queries made before the next step find the body at its new
    // place.
    if (data._rigidInWorld)
        body.GetServer()->Data().World().updateSingleAabb(data._rigid.get());
}

void PhysicsBody::SetPosition(const Vec3& position) {
    Place(*this, *_data, position, Rotation());
}

void PhysicsBody::SetRotation(const Quat& rotation) {
    Place(*this, *_data, Position(), glm::normalize(rotation));
}

void PhysicsBody::SetMass(float mass) {
    const bool wasDynamic = _mass > 0;
    _mass = std::max(0.0f, mass);
    // Going from 5 to 0 changes the kind of body and needs a new entry; going from 5 to 8 only
    // needs new mass properties.
    if (GetServer() && wasDynamic != (_mass > 0))
        GetServer()->AddBody(*this);  // static and dynamic bodies sit in different filters
    else
        ApplyMassProperties();
}

void PhysicsBody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic)
        return;
    _isKinematic = kinematic;
    // Place does not update the interpolation pose of a kinematic body, so it is brought up to the
    // current pose as the body turns dynamic.
    if (!kinematic)
        _data->_rigid->setInterpolationWorldTransform(_data->_rigid->getWorldTransform());
    if (GetServer())
        GetServer()->AddBody(*this);  // re-adds with the new collision filter
    // AddBody returns early for a body still awaiting entry and applies nothing to one that is not
    // simulated, so the properties are applied here in any case.
    ApplyMassProperties();
}

void PhysicsBody::SetMaxAngularVelocity(float radiansPerSecond) {
    _maxAngularVelocity = std::max(0.0f, radiansPerSecond);
    ApplyMassProperties();
}

void PhysicsBody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    ApplyMassProperties();
}

// Pushes the component's settings into Bullet and can be called at any time, in a world or not. It
// also wakes the body, so a change of gravity or mass acts on one that was asleep.
void PhysicsBody::ApplyMassProperties() {
    btRigidBody& rigid = *_data->_rigid;
    const bool dynamic = !_isKinematic && _mass > 0;
    btVector3 inertia(0, 0, 0);
    // Without child shapes the inertia stays zero, which Bullet treats as a body that cannot be
    // turned.
    if (dynamic && _data->_compound.getNumChildShapes() > 0)
        _data->_compound.calculateLocalInertia(_mass, inertia);
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (_isKinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else if (!dynamic)
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    rigid.setMassProps(dynamic ? _mass : 0, inertia);
    rigid.updateInertiaTensor();
    const float f = _maxAngularVelocity > 0 ? 1.0f : 0.0f;
    rigid.setAngularFactor(btVector3(f, f, f));
    if (f == 0)
        rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.setDamping(std::clamp(_drag, 0.0f, 1.0f), std::clamp(_angularDrag, 0.0f, 1.0f));
    rigid.setFlags(_useGravity ? rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                               : rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Outside a world there is no gravity to read; EnterBody calls this again once the body has a
    // server.
    const btVector3 g =
        GetServer() && _useGravity ? GetServer()->Data().World().getGravity() : btVector3(0, 0, 0);
    rigid.setGravity(g);
    if (_isKinematic) {
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Bullet's ordinary activation call does not leave DISABLE_DEACTIVATION, so a body that
        // was kinematic is forced out of it; otherwise it could never fall asleep.
        if (rigid.getActivationState() == DISABLE_DEACTIVATION)
            rigid.forceActivationState(ACTIVE_TAG);
        rigid.activate(true);
    }
}

void PhysicsBody::AddImpulse(const Vec3& impulse) {
    if (_isKinematic || _mass <= 0)
        return;
    _data->_rigid->applyCentralImpulse(ToBt(impulse));
    _data->_rigid->activate(true);
}

void PhysicsBody::AddImpulseAtPosition(const Vec3& impulse, const Vec3& worldPoint) {
    if (_isKinematic || _mass <= 0)
        return;
    // Bullet expects the point relative to the centre of mass, not in world space.
    _data->_rigid->applyImpulse(ToBt(impulse), ToBt(worldPoint - WorldCenterOfMass()));
    _data->_rigid->activate(true);
}

float PhysicsBody::ExplosionFalloff(float distance, float radius) {
    // Tested first, so the division below never sees a radius of 0. With radius 10, a distance of
    // 4 gives 0.6.
    if (radius <= 0)
        return 1.0f;
    if (distance >= radius)
        return 0.0f;
    return 1.0f - distance / radius;
}

void PhysicsBody::AddExplosionImpulse(float force, const Vec3& centre, float radius,
                                      float upwardsModifier) {
    const Vec3 target = WorldCenterOfMass();
    const float share = ExplosionFalloff(glm::length(target - centre), radius);
    if (share <= 0)
        return;
    // The upward modifier lowers the blast's centre, so bodies are thrown upwards more.
    const Vec3 from = centre - Vec3(0, upwardsModifier, 0);
    // The strength used the true centre; only the direction uses the lowered one. Force 50, radius
    // 10 and modifier 3 on a body 4 along z from the blast give a share of 0.6, direction (0, 0.6,
    // 0.8) and impulse (0, 18, 24).
    Vec3 direction = target - from;
    const float length = glm::length(direction);
    // A body right at the lowered centre has no direction of its own and is thrown straight up.
    direction = length > 1e-5f ? direction / length : Vec3(0, 1, 0);
    AddImpulse(direction * (force * share));
}

bool PhysicsBody::IsSleeping() const {
    // Only full sleep counts; a body that Bullet has merely marked as ready to sleep is still
    // reported awake.
    return _data->_rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsBody::WakeUp() {
    _data->_rigid->activate(true);
}

void PhysicsBody::SetSimulated(bool simulated) {
    if (_simulated == simulated)
        return;
    _simulated = simulated;
    // Its size may have changed while it was out; the next sync builds its shape anew then.
    if (simulated && glm::abs(GetTransform().LossyScale()) != _data->_builtScale)
        _data->_shapeDirty = true;
    if (GetServer())
        GetServer()->AddBody(*this);  // takes the rigid body in or out of the world
}

void PhysicsBody::DeclareFields(FieldTable<PhysicsBody>& table) {
    table.NonNegativeField("_mass", &PhysicsBody::_mass)
        .Field("_isKinematic", &PhysicsBody::_isKinematic)
        .Field("_useGravity", &PhysicsBody::_useGravity)
        .Field("_drag", &PhysicsBody::_drag)
        .Field("_angularDrag", &PhysicsBody::_angularDrag)
        .Field("_maxAngularVelocity", &PhysicsBody::_maxAngularVelocity);
}

}  // namespace hh
