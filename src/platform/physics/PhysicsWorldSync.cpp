#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/BulletData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionPainter.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/RagdollController.h"
#include "platform/physics/ShapeBuilder.h"
#include "platform/physics/VehicleController.h"

// Keeping Bullet and the scene in step: attachments, shapes, poses both ways.
namespace hh {

using detail::BodyData;
using detail::ColliderData;
using detail::FromBt;
using detail::PhysicsAccess;
using detail::ToBt;

namespace {

// The body a solid collider moves with: the nearest enabled one on its object or above.
PhysicsBody* BodyFor(Collider& c, PhysicsWorld& world) {
    for (const Object* o = &c.GetObject(); o; o = o->Parent())
        for (const auto& comp : o->Components())
            if (auto* b = dynamic_cast<PhysicsBody*>(comp.get()))
                if (b->GetServer() == &world)
                    return b;
    return nullptr;
}

btTransform ColliderPose(Collider& c) {
    const Transform& t = c.GetTransform();
    return ToBt(c.WorldCenter(), t.Rotation());
}

// A body of one collider at its centre collides as that shape itself: a compound of one
// child costs a tree walk and a child algorithm per pair, which a crowd of characters feels.
btCollisionShape* SimplestShape(btCompoundShape& compound) {
    if (compound.getNumChildShapes() != 1)
        return &compound;
    const btTransform& child = compound.getChildTransform(0);
    const btMatrix3x3& basis = child.getBasis();
    const btMatrix3x3 identity = btMatrix3x3::getIdentity();
    for (int r = 0; r < 3; ++r)
        if ((basis[r] - identity[r]).length2() > 1e-10f)
            return &compound;
    if (child.getOrigin().length2() > 1e-10f)
        return &compound;
    return compound.getChildShape(0);
}

bool IsDynamic(const PhysicsBody& b) {
    return !b._isKinematic && b._mass > 0;
}

}  // namespace

// ---- synchronisation ----------------------------------------------------------------------

void PhysicsWorld::Sync() {
    if (_data->_attachmentsDirty)
        AttachColliders();
    SyncLooseColliders();
    RebuildCompounds();
    SyncBodyPoses();
}

// Gives a loose collider (a static solid, or a trigger) its own collision object in the world.
void PhysicsWorld::EnterLooseCollider(Collider& c) {
    ColliderData& d = PhysicsAccess::Data(c);
    btDiscreteDynamicsWorld& world = _data->World();
    const bool wantRigid = !c.IsTrigger();
    const bool haveRigid = d._object && btRigidBody::upcast(d._object.get()) != nullptr;
    if (!d._object || wantRigid != haveRigid) {
        // A static solid is a zero-mass body, so wheels can stand on it.
        if (wantRigid) {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, nullptr);
            d._object = std::make_unique<btRigidBody>(info);
        } else {
            d._object = std::make_unique<btCollisionObject>();
        }
        d._object->setUserPointer(&c);
        d._object->setUserIndex(1);
    }
    if (c.IsTrigger())
        d._object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                     btCollisionObject::CF_STATIC_OBJECT);
    else
        d._object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // A pooled projectile coming back keeps its shape: no allocation per shot.
    if (!d._shape || d._shapeDirty || d._builtTrigger != c.IsTrigger() ||
        c.ScaleAbs() != d._builtScale)
        detail::BuildShape(c, c.ScaleAbs());
    d._object->setCollisionShape(d._shape.get());
    d._object->setWorldTransform(ColliderPose(c));
    d._syncedVersion = c.GetTransform().Version();
    int group = 0, mask = 0;
    detail::GroupOf(c.IsTrigger(), true, false, group, mask);
    world.addCollisionObject(d._object.get(), group, mask);
    detail::ListLoose(*_data, c, true);
}

// Which body each collider moves with, and whether it is part of that body's shape.
void PhysicsWorld::AttachColliders() {
    btDiscreteDynamicsWorld& world = _data->World();
    // Only a change of bodies can move colliders that did not ask to be attached again.
    const bool everyCollider = _data->_bodiesChanged;
    _data->_attachmentsDirty = false;
    _data->_bodiesChanged = false;
    _data->_walkableChanged = true;
    for (Collider* c : _data->_colliders) {
        ColliderData& d = PhysicsAccess::Data(*c);
        if (!everyCollider && !d._needsAttach)
            continue;
        PhysicsBody* body = BodyFor(*c, *this);
        const bool compound = body && !c->IsTrigger() && c->Kind() != Collider::ShapeKind::Mesh;
        if (!d._needsAttach && body == d._body && compound == d._inCompound)
            continue;
        d._needsAttach = false;
        if (d._inCompound && d._body)
            PhysicsAccess::Data(*d._body)._shapeDirty = true;
        d._body = body;
        d._inCompound = compound;
        if (d._objectInWorld)
            world.removeCollisionObject(d._object.get());
        detail::ListLoose(*_data, *c, false);
        _data->_shapesDirty = true;
        if (compound)
            PhysicsAccess::Data(*body)._shapeDirty = true;
        else
            EnterLooseCollider(*c);
    }
}

// Loose colliders that moved, were rescaled or resized.
void PhysicsWorld::SyncLooseColliders() {
    btDiscreteDynamicsWorld& world = _data->World();
    for (Collider* c : _data->_loose) {
        ColliderData& d = PhysicsAccess::Data(*c);
        const uint32_t version = c->GetTransform().Version();
        if (!d._shapeDirty && version == d._syncedVersion)
            continue;
        if (c->_isWalkable)
            _data->_walkableChanged = true;
        bool rebuilt = false;
        if (d._shapeDirty && !detail::ResizeSphereInPlace(*c))
            rebuilt = true;
        if (version != d._syncedVersion && c->ScaleAbs() != d._builtScale)
            rebuilt = true;
        if (rebuilt) {
            world.removeCollisionObject(d._object.get());
            detail::BuildShape(*c, c->ScaleAbs());
            int group = 0, mask = 0;
            detail::GroupOf(c->IsTrigger(), true, false, group, mask);
            d._object->setWorldTransform(ColliderPose(*c));
            world.addCollisionObject(d._object.get(), group, mask);
        } else {
            d._object->setWorldTransform(ColliderPose(*c));
            world.updateSingleAabb(d._object.get());
        }
        d._syncedVersion = version;
    }
}

// Rebuilds the compound shape of every body whose colliders changed. The colliders are gathered
// in one pass over all of them, so a scene of many bodies costs the same per body however
// many there are.
void PhysicsWorld::RebuildCompounds() {
    // A character grown at spawn: its shapes grow with it. A body out of the simulation (a
    // ragdoll's bone while the animation drives it) is measured when it comes back.
    for (PhysicsBody* b : _data->_simulated) {
        BodyData& d = PhysicsAccess::Data(*b);
        const Transform& t = b->GetTransform();
        if (t.Version() != d._syncedVersion && glm::abs(t.LossyScale()) != d._builtScale) {
            d._shapeDirty = true;
            _data->_shapesDirty = true;
        }
    }
    if (!_data->_shapesDirty)
        return;
    _data->_shapesDirty = false;
    bool anyDirty = false;
    for (PhysicsBody* b : _data->_bodies) {
        BodyData& d = PhysicsAccess::Data(*b);
        const Transform& t = b->GetTransform();
        if (!d._shapeDirty)
            continue;
        anyDirty = true;
        // Back on the compound before its children's shapes are rebuilt under it.
        d._rigid->setCollisionShape(&d._compound);
        d._builtScale = glm::abs(t.LossyScale());
        while (d._compound.getNumChildShapes() > 0)
            d._compound.removeChildShapeByIndex(d._compound.getNumChildShapes() - 1);
        d._children.clear();
    }
    if (!anyDirty)
        return;
    for (Collider* c : _data->_colliders) {
        ColliderData& cd = PhysicsAccess::Data(*c);
        if (!cd._body || !cd._inCompound || !PhysicsAccess::Data(*cd._body)._shapeDirty)
            continue;
        const bool rescaled = !cd._shape || c->ScaleAbs() != cd._builtScale;
        if (rescaled || (cd._shapeDirty && !detail::ResizeSphereInPlace(*c)))
            detail::BuildShape(*c, c->ScaleAbs());
        PhysicsAccess::Data(*cd._body)._children.push_back(c);
    }
    for (PhysicsBody* b : _data->_bodies)
        if (PhysicsAccess::Data(*b)._shapeDirty)
            FinishCompound(*b);
}

// Centres the gathered colliders on their mean and (re)enters the body with its new shape.
void PhysicsWorld::FinishCompound(PhysicsBody& b) {
    BodyData& d = PhysicsAccess::Data(b);
    d._shapeDirty = false;
    const Transform& t = b.GetTransform();
    Vec3 sum(0, 0, 0);
    for (Collider* c : d._children)
        sum += c->WorldCenter();
    const Quat rotation = t.Rotation();
    const Quat inverse = glm::inverse(rotation);
    d._centerOfMass = d._children.empty()
                          ? Vec3(0, 0, 0)
                          : inverse * (sum / float(d._children.size()) - t.Position());
    const Vec3 com = t.Position() + rotation * d._centerOfMass;
    for (Collider* c : d._children) {
        const Quat local = inverse * c->GetTransform().Rotation();
        const Vec3 offset = inverse * (c->WorldCenter() - com);
        d._compound.addChildShape(ToBt(offset, local), PhysicsAccess::Data(*c)._shape.get());
    }
    d._rigid->setCollisionShape(SimplestShape(d._compound));
    d._syncedVersion = ~0u;
    if (d._rigidInWorld) {
        // Re-entering cleans the broadphase pairs cached for the old shape.
        const btVector3 v = d._rigid->getLinearVelocity();
        const btVector3 w = d._rigid->getAngularVelocity();
        EnterBody(b);
        d._rigid->setLinearVelocity(v);
        d._rigid->setAngularVelocity(w);
    } else if (d._awaitingEntry) {
        // A body that just joined enters once, with its shape: entering it empty and again
        // with the shape would cost a search of the whole world per body.
        d._awaitingEntry = false;
        // Placed before it enters: a body entering at the origin would first overlap every
        // other body that entered there, one pair each.
        const btTransform pose = ToBt(com, rotation);
        d._rigid->setWorldTransform(pose);
        d._rigid->setInterpolationWorldTransform(pose);
        EnterBody(b);
    } else {
        b.ApplyMassProperties();
    }
}

// Bodies whose object the game moved (or a kinematic body following its transform).
void PhysicsWorld::SyncBodyPoses() {
    btDiscreteDynamicsWorld& world = _data->World();
    for (PhysicsBody* b : _data->_simulated) {
        BodyData& d = PhysicsAccess::Data(*b);
        const Transform& t = b->GetTransform();
        const uint32_t version = t.Version();
        if (version == d._syncedVersion && d._placed)
            continue;
        const Quat q = t.Rotation();
        const btTransform pose = ToBt(t.Position() + q * d._centerOfMass, q);
        d._rigid->setWorldTransform(pose);
        if (!b->_isKinematic || !d._placed)
            d._rigid->setInterpolationWorldTransform(pose);
        if (!b->_isKinematic)
            d._rigid->activate(true);
        world.updateSingleAabb(d._rigid.get());
        d._placed = true;
        d._syncedVersion = version;
    }
}

void PhysicsWorld::WriteBack() {
    for (PhysicsBody* b : _data->_simulated) {
        BodyData& d = PhysicsAccess::Data(*b);
        if (!IsDynamic(*b) || !d._rigid->isActive())
            continue;
        const btTransform& pose = d._rigid->getWorldTransform();
        const Quat q = glm::normalize(FromBt(pose.getRotation()));
        Transform& t = b->GetTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()) - q * d._centerOfMass, q);
        d._syncedVersion = t.Version();
    }
}

}  // namespace hh
