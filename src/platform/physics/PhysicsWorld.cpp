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

namespace hh {

using detail::BodyData;
using detail::ColliderData;
using detail::FromBt;
using detail::PhysicsAccess;
using detail::ToBt;

namespace detail {

ColliderData& PhysicsAccess::Data(Collider& c) {
    return *c._data;
}
BodyData& PhysicsAccess::Data(PhysicsBody& b) {
    return *b._data;
}
PhysicsWorld*& PhysicsAccess::World(Collider& c) {
    return c._physics;
}
PhysicsWorld*& PhysicsAccess::World(PhysicsBody& b) {
    return b._physics;
}

Collider* ColliderOf(const btCollisionObject* object, const btCollisionShape* leaf) {
    if (leaf && leaf->getUserPointer())
        return static_cast<Collider*>(leaf->getUserPointer());
    if (object && object->getUserIndex() == 1)
        return static_cast<Collider*>(object->getUserPointer());
    return nullptr;
}

void GroupOf(bool trigger, bool isStatic, bool kinematic, int& group, int& mask) {
    if (trigger) {
        group = kGroupTrigger;
        mask = 0;
    } else if (kinematic) {
        group = kGroupKinematic;
        mask = kGroupDynamic;
    } else if (isStatic) {
        group = kGroupStatic;
        mask = kGroupDynamic;
    } else {
        group = kGroupDynamic;
        mask = kGroupStatic | kGroupDynamic | kGroupKinematic;
    }
}

}  // namespace detail

namespace {

int DepthOf(const Object& o) {
    int depth = 0;
    for (const Object* p = o.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}

// The body a solid collider moves with: the nearest enabled one on its object or above.
PhysicsBody* BodyFor(Collider& c, PhysicsWorld& world) {
    for (const Object* o = &c.GetObject(); o; o = o->Parent())
        for (const auto& comp : o->Components())
            if (auto* b = dynamic_cast<PhysicsBody*>(comp.get()))
                if (PhysicsAccess::World(*b) == &world)
                    return b;
    return nullptr;
}

btTransform ColliderPose(Collider& c) {
    const Transform& t = c.GetTransform();
    return ToBt(c.WorldCenter(), t.Rotation());
}

bool IsDynamic(const PhysicsBody& b) {
    return !b._isKinematic && b._mass > 0;
}

void NotifyObject(Object& object, Collider& other, bool enter) {
    // Index loop: a report may add components to the object.
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (!c->IsActiveAndEnabled())
            continue;
        if (enter)
            c->OnTriggerEnter(other);
        else
            c->OnTriggerExit(other);
    }
}

struct TriggerCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* _self = nullptr;
    Collider* _collider = nullptr;
    std::vector<detail::ContactPair>* _out = nullptr;

    bool needsCollision(btBroadphaseProxy*) const override { return true; }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0)
            return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == _self ? w1 : w0;
        Collider* o = detail::ColliderOf(other->getCollisionObject(), other->getCollisionShape());
        if (!o || o == _collider || !o->IsInWorld())
            return 0;
        if (&o->GetObject() == &_collider->GetObject())
            return 0;
        PhysicsBody* a = _collider->AttachedBody();
        if (a && a == o->AttachedBody())
            return 0;
        detail::ContactPair pair{_collider->RegistryId(), o->RegistryId()};
        if (pair._b.Key() < pair._a.Key())
            std::swap(pair._a, pair._b);
        _out->push_back(pair);
        return 0;
    }
};

struct RayCallback : btCollisionWorld::RayResultCallback {
    btVector3 _from, _to;
    Vec3 _origin{0, 0, 0};
    RaycastHit* _hit = nullptr;
    bool _found = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_collisionFilterGroup != detail::kGroupTrigger;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const btCollisionObject* object = r.m_collisionObject;
        Collider* c = nullptr;
        if (object->getUserIndex() == 1) {
            c = static_cast<Collider*>(object->getUserPointer());
        } else if (object->getUserIndex() == 2 && r.m_localShapeInfo) {
            auto* body = static_cast<PhysicsBody*>(object->getUserPointer());
            const auto& children = PhysicsAccess::Data(*body)._children;
            const int index = r.m_localShapeInfo->m_triangleIndex;
            if (index >= 0 && index < int(children.size()))
                c = children[size_t(index)];
        }
        if (!c || c->IsTrigger() || c->ContainsPoint(_origin))
            return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = object;
        const btVector3 n = normalInWorld
                                ? r.m_hitNormalLocal
                                : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        _hit->_point = FromBt(_from.lerp(_to, r.m_hitFraction));
        _hit->_normal = glm::normalize(FromBt(n));
        _hit->_collider = c;
        _found = true;
        return r.m_hitFraction;
    }
};

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : _engine(engine), _data(std::make_unique<detail::WorldData>()) {
    _data->_world.setGravity(btVector3(0, -9.81f, 0));
    // Moved static colliders refresh their own bounds; the rest never change.
    _data->_world.setForceUpdateAllAabbs(false);
    _engine.AddSystem(this);
    RegisterExisting();
}

PhysicsWorld::~PhysicsWorld() {
    _engine.RemoveSystem(this);
    while (!_data->_ragdolls.empty())
        RemoveRagdoll(*_data->_ragdolls.back());
    while (!_data->_vehicles.empty())
        RemoveVehicle(*_data->_vehicles.back());
    while (!_data->_painters.empty())
        RemovePainter(*_data->_painters.back());
    while (!_data->_colliders.empty())
        RemoveCollider(*_data->_colliders.back());
    while (!_data->_bodies.empty())
        RemoveBody(*_data->_bodies.back());
}

PhysicsWorld* PhysicsWorld::Find(Engine& engine) {
    return engine.FindSystem<PhysicsWorld>();
}

void PhysicsWorld::RegisterExisting() {
    std::vector<PhysicsBody*> bodies;
    _engine.GetWorld().FindComponents(bodies);
    for (PhysicsBody* b : bodies)
        if (b->IsActiveAndEnabled())
            AddBody(*b);
    std::vector<Collider*> colliders;
    _engine.GetWorld().FindComponents(colliders);
    for (Collider* c : colliders)
        if (c->IsActiveAndEnabled())
            AddCollider(*c);
    std::vector<VehicleController*> vehicles;
    _engine.GetWorld().FindComponents(vehicles);
    for (VehicleController* v : vehicles)
        AddVehicle(*v);
    std::vector<CollisionPainter*> painters;
    _engine.GetWorld().FindComponents(painters);
    for (CollisionPainter* p : painters)
        if (p->IsActiveAndEnabled())
            AddPainter(*p);
    std::vector<RagdollController*> ragdolls;
    _engine.GetWorld().FindComponents(ragdolls);
    for (RagdollController* r : ragdolls)
        if (r->IsActiveAndEnabled())
            AddRagdoll(*r);
}

Vec3 PhysicsWorld::Gravity() const {
    return FromBt(_data->_world.getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    _data->_world.setGravity(ToBt(gravity));
    for (PhysicsBody* b : _data->_bodies)
        b->ApplyMassProperties();
}

size_t PhysicsWorld::ContactCount() const {
    return _data->_contacts.size();
}

// ---- membership -------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    ColliderData& d = PhysicsAccess::Data(c);
    if (!d._inWorld) {
        d._inWorld = true;
        PhysicsAccess::World(c) = this;
        _data->_colliders.push_back(&c);
    }
    d._needsAttach = true;
    _data->_attachmentsDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderData& d = PhysicsAccess::Data(c);
    if (!d._inWorld)
        return;
    // Its contacts are dropped without a leave report.
    auto& contacts = _data->_contacts;
    const HandleRegistry::Id id = c.RegistryId();
    contacts.erase(
        std::remove_if(contacts.begin(), contacts.end(),
                       [id](const detail::ContactPair& p) { return p._a == id || p._b == id; }),
        contacts.end());
    if (d._inCompound && d._body)
        PhysicsAccess::Data(*d._body)._shapeDirty = true;
    if (d._objectInWorld)
        _data->_world.removeCollisionObject(d._object.get());
    d._objectInWorld = false;
    d._body = nullptr;
    d._inCompound = false;
    d._inWorld = false;
    auto& list = _data->_colliders;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    PhysicsAccess::World(c) = nullptr;
}

void PhysicsWorld::AddBody(PhysicsBody& b) {
    BodyData& d = PhysicsAccess::Data(b);
    if (!d._inWorld) {
        d._inWorld = true;
        PhysicsAccess::World(b) = this;
        d._depth = DepthOf(b.GetObject());
        auto& list = _data->_bodies;
        auto at = std::upper_bound(
            list.begin(), list.end(), d._depth,
            [](int depth, PhysicsBody* o) { return depth < PhysicsAccess::Data(*o)._depth; });
        list.insert(at, &b);
        d._shapeDirty = true;
        d._placed = false;
        _data->_attachmentsDirty = true;
        _data->_bodiesChanged = true;
        ++_data->_bodyGeneration;
    }
    // (Re)enter the Bullet world with the body's current kind and simulation flag.
    if (d._rigidInWorld) {
        for (RagdollController* r : _data->_ragdolls)
            r->OnBodyRemoved(b);
        btRigidBody* rigid = d._rigid.get();
        for (int i = rigid->getNumConstraintRefs() - 1; i >= 0; --i)
            _data->_world.removeConstraint(rigid->getConstraintRef(i));
        _data->_world.removeRigidBody(rigid);
        d._rigidInWorld = false;
    }
    if (b.IsSimulated()) {
        b.ApplyMassProperties();
        int group = 0, mask = 0;
        detail::GroupOf(false, !IsDynamic(b) && !b._isKinematic, b._isKinematic, group, mask);
        _data->_world.addRigidBody(d._rigid.get(), group, mask);
        b.ApplyMassProperties();  // adding resets gravity
        d._rigidInWorld = true;
        d._syncedVersion = ~0u;
    }
}

void PhysicsWorld::RemoveBody(PhysicsBody& b) {
    BodyData& d = PhysicsAccess::Data(b);
    if (!d._inWorld)
        return;
    for (VehicleController* v : _data->_vehicles)
        v->OnBodyRemoved(b);
    for (RagdollController* r : _data->_ragdolls)
        r->OnBodyRemoved(b);
    if (d._rigidInWorld) {
        btRigidBody* rigid = d._rigid.get();
        for (int i = rigid->getNumConstraintRefs() - 1; i >= 0; --i)
            _data->_world.removeConstraint(rigid->getConstraintRef(i));
        _data->_world.removeRigidBody(rigid);
    }
    d._rigidInWorld = false;
    for (Collider* c : _data->_colliders) {
        ColliderData& cd = PhysicsAccess::Data(*c);
        if (cd._body != &b)
            continue;
        cd._body = nullptr;
        cd._inCompound = false;
        cd._needsAttach = true;
    }
    while (d._compound.getNumChildShapes() > 0)
        d._compound.removeChildShapeByIndex(d._compound.getNumChildShapes() - 1);
    d._children.clear();
    d._inWorld = false;
    auto& list = _data->_bodies;
    list.erase(std::remove(list.begin(), list.end(), &b), list.end());
    PhysicsAccess::World(b) = nullptr;
    _data->_attachmentsDirty = true;
    _data->_bodiesChanged = true;
}

void PhysicsWorld::AddVehicle(VehicleController& v) {
    auto& list = _data->_vehicles;
    if (std::find(list.begin(), list.end(), &v) == list.end())
        list.push_back(&v);
    v._physics = this;
}

void PhysicsWorld::RemoveVehicle(VehicleController& v) {
    auto& list = _data->_vehicles;
    list.erase(std::remove(list.begin(), list.end(), &v), list.end());
    v.OnRemovedFromWorld();
}

void PhysicsWorld::AddPainter(CollisionPainter& p) {
    auto& list = _data->_painters;
    if (std::find(list.begin(), list.end(), &p) == list.end())
        list.push_back(&p);
    p._physics = this;
}

void PhysicsWorld::RemovePainter(CollisionPainter& p) {
    auto& list = _data->_painters;
    list.erase(std::remove(list.begin(), list.end(), &p), list.end());
    p._physics = nullptr;
}

void PhysicsWorld::AddRagdoll(RagdollController& r) {
    auto& list = _data->_ragdolls;
    if (std::find(list.begin(), list.end(), &r) == list.end())
        list.push_back(&r);
    r._physics = this;
}

void PhysicsWorld::RemoveRagdoll(RagdollController& r) {
    auto& list = _data->_ragdolls;
    list.erase(std::remove(list.begin(), list.end(), &r), list.end());
    r.OnRemovedFromWorld();
}

// ---- synchronisation ----------------------------------------------------------------------

void PhysicsWorld::Sync() {
    btDiscreteDynamicsWorld& world = _data->_world;
    if (_data->_attachmentsDirty) {
        // Only a change of bodies can move colliders that did not ask to be attached again.
        const bool everyCollider = _data->_bodiesChanged;
        _data->_attachmentsDirty = false;
        _data->_bodiesChanged = false;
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
            if (compound) {
                PhysicsAccess::Data(*body)._shapeDirty = true;
                if (d._objectInWorld)
                    world.removeCollisionObject(d._object.get());
                d._objectInWorld = false;
                continue;
            }
            // A loose collider: static solid (a zero-mass body, so wheels can stand on it) or
            // a trigger tested after each step.
            if (d._objectInWorld)
                world.removeCollisionObject(d._object.get());
            d._objectInWorld = false;
            const bool wantRigid = !c->IsTrigger();
            const bool haveRigid = d._object && btRigidBody::upcast(d._object.get()) != nullptr;
            if (!d._object || wantRigid != haveRigid) {
                if (wantRigid) {
                    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, nullptr);
                    d._object = std::make_unique<btRigidBody>(info);
                } else {
                    d._object = std::make_unique<btCollisionObject>();
                }
                d._object->setUserPointer(c);
                d._object->setUserIndex(1);
            }
            if (c->IsTrigger())
                d._object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                             btCollisionObject::CF_STATIC_OBJECT);
            else
                d._object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            // A pooled projectile coming back keeps its shape: no allocation per shot.
            if (!d._shape || d._shapeDirty || d._builtTrigger != c->IsTrigger() ||
                c->ScaleAbs() != d._builtScale)
                detail::BuildShape(*c, c->ScaleAbs());
            d._object->setCollisionShape(d._shape.get());
            d._object->setWorldTransform(ColliderPose(*c));
            d._syncedVersion = c->GetTransform().Version();
            int group = 0, mask = 0;
            detail::GroupOf(c->IsTrigger(), true, false, group, mask);
            world.addCollisionObject(d._object.get(), group, mask);
            d._objectInWorld = true;
        }
    }

    // Loose colliders that moved, were rescaled or resized.
    for (Collider* c : _data->_colliders) {
        ColliderData& d = PhysicsAccess::Data(*c);
        if (!d._objectInWorld)
            continue;
        const uint32_t version = c->GetTransform().Version();
        if (!d._shapeDirty && version == d._syncedVersion)
            continue;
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

    for (PhysicsBody* b : _data->_bodies) {
        BodyData& d = PhysicsAccess::Data(*b);
        Transform& t = b->GetTransform();
        // A character grown at spawn: its shapes grow with it.
        if (t.Version() != d._syncedVersion && glm::abs(t.LossyScale()) != d._builtScale)
            d._shapeDirty = true;
        if (d._shapeDirty) {
            d._builtScale = glm::abs(t.LossyScale());
            d._shapeDirty = false;
            while (d._compound.getNumChildShapes() > 0)
                d._compound.removeChildShapeByIndex(d._compound.getNumChildShapes() - 1);
            d._children.clear();
            Vec3 sum(0, 0, 0);
            for (Collider* c : _data->_colliders) {
                ColliderData& cd = PhysicsAccess::Data(*c);
                if (cd._body != b || !cd._inCompound)
                    continue;
                const bool rescaled = !cd._shape || c->ScaleAbs() != cd._builtScale;
                if (rescaled || (cd._shapeDirty && !detail::ResizeSphereInPlace(*c)))
                    detail::BuildShape(*c, c->ScaleAbs());
                d._children.push_back(c);
                sum += c->WorldCenter();
            }
            const Quat rotation = t.Rotation();
            const Quat inverse = glm::inverse(rotation);
            d._centerOfMass = d._children.empty()
                                  ? Vec3(0, 0, 0)
                                  : inverse * (sum / float(d._children.size()) - t.Position());
            const Vec3 com = t.Position() + rotation * d._centerOfMass;
            for (Collider* c : d._children) {
                const Quat local = inverse * c->GetTransform().Rotation();
                const Vec3 offset = inverse * (c->WorldCenter() - com);
                d._compound.addChildShape(ToBt(offset, local),
                                          PhysicsAccess::Data(*c)._shape.get());
            }
            d._syncedVersion = ~0u;
            if (d._rigidInWorld) {
                // Re-entering cleans the broadphase pairs cached for the old shape.
                const btVector3 v = d._rigid->getLinearVelocity();
                const btVector3 w = d._rigid->getAngularVelocity();
                AddBody(*b);
                d._rigid->setLinearVelocity(v);
                d._rigid->setAngularVelocity(w);
            } else {
                b->ApplyMassProperties();
            }
        }
        if (!d._rigidInWorld)
            continue;
        const uint32_t version = t.Version();
        if (version == d._syncedVersion && d._placed)
            continue;
        // The game moved the object (or a kinematic body follows its transform).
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
    for (PhysicsBody* b : _data->_bodies) {
        BodyData& d = PhysicsAccess::Data(*b);
        if (!d._rigidInWorld || !IsDynamic(*b) || !d._rigid->isActive())
            continue;
        const btTransform& pose = d._rigid->getWorldTransform();
        const Quat q = glm::normalize(FromBt(pose.getRotation()));
        Transform& t = b->GetTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()) - q * d._centerOfMass, q);
        d._syncedVersion = t.Version();
    }
}

// ---- the step ------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0)
        return;
    Sync();
    for (size_t i = 0; i < _data->_ragdolls.size(); ++i)
        _data->_ragdolls[i]->PreStep(dt);
    for (size_t i = 0; i < _data->_vehicles.size(); ++i)
        _data->_vehicles[i]->PreStep(dt);
    Sync();
    for (PhysicsBody* b : _data->_bodies) {
        BodyData& d = PhysicsAccess::Data(*b);
        if (!d._rigidInWorld || !IsDynamic(*b) || b->_maxAngularVelocity <= 0)
            continue;
        const btVector3 w = d._rigid->getAngularVelocity();
        const float length = w.length();
        if (length > b->_maxAngularVelocity)
            d._rigid->setAngularVelocity(w * (b->_maxAngularVelocity / length));
    }
    _data->_world.stepSimulation(dt, 0, dt);
    WriteBack();
    for (size_t i = 0; i < _data->_vehicles.size(); ++i)
        _data->_vehicles[i]->PostStep(dt);
    for (size_t i = 0; i < _data->_ragdolls.size(); ++i)
        _data->_ragdolls[i]->PostStep(dt);
    _data->_simTime += dt;
    Paint();
    Sync();
    ReportTriggers();
    ++_stepCount;
}

void PhysicsWorld::ReportTriggers() {
    auto& current = _data->_current;
    current.clear();
    TriggerCallback callback;
    callback._out = &current;
    for (Collider* c : _data->_colliders) {
        ColliderData& d = PhysicsAccess::Data(*c);
        if (!d._objectInWorld || !c->IsTrigger())
            continue;
        callback._self = d._object.get();
        callback._collider = c;
        _data->_world.contactTest(d._object.get(), callback);
    }
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());

    auto& previous = _data->_contacts;
    auto& events = _data->_events;
    events.clear();
    size_t i = 0, j = 0;
    while (i < previous.size() || j < current.size()) {
        if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
            events.push_back({previous[i++], false});
        } else if (i == previous.size() || current[j] < previous[i]) {
            events.push_back({current[j++], true});
        } else {
            ++i;
            ++j;
        }
    }
    std::swap(previous, current);

    // Reports may disable, deactivate or destroy colliders; each event checks both ends again.
    for (size_t e = 0; e < events.size(); ++e) {
        const detail::WorldData::Event event = events[e];
        for (int side = 0; side < 2; ++side) {
            auto* a = static_cast<Collider*>(
                Handle<Component>::FromId(side == 0 ? event._pair._a : event._pair._b).Get());
            auto* b = static_cast<Collider*>(
                Handle<Component>::FromId(side == 0 ? event._pair._b : event._pair._a).Get());
            if (!a || !b || !a->IsInWorld() || !b->IsInWorld())
                break;
            NotifyObject(a->GetObject(), *b, event._enter);
            PhysicsBody* body = a->AttachedBody();
            if (body && &body->GetObject() != &a->GetObject() && a->IsInWorld() && b->IsInWorld())
                NotifyObject(body->GetObject(), *b, event._enter);
        }
    }
}

void PhysicsWorld::Paint() {
    auto& painters = _data->_painters;
    if (painters.empty())
        return;
    // Painter bodies are marked for the one pass over the step's contact manifolds.
    for (size_t i = 0; i < painters.size(); ++i) {
        PhysicsBody* body = painters[i]->GetObject().GetComponentInParent<PhysicsBody>();
        if (body && PhysicsAccess::Data(*body)._rigidInWorld)
            PhysicsAccess::Data(*body)._rigid->setUserIndex2(int(i) + 1);
    }
    btDispatcher& dispatcher = _data->_dispatcher;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        if (manifold->getNumContacts() == 0)
            continue;
        for (int side = 0; side < 2; ++side) {
            const btCollisionObject* self = side == 0 ? manifold->getBody0() : manifold->getBody1();
            const btCollisionObject* other =
                side == 0 ? manifold->getBody1() : manifold->getBody0();
            const int index = self->getUserIndex2();
            if (index <= 0 || other->getUserIndex() != 1)
                continue;  // static surfaces only
            auto* surface = static_cast<Collider*>(other->getUserPointer());
            CollisionPainter& painter = *painters[size_t(index - 1)];
            if (surface->IsTrigger() || _data->_simTime < painter._nextPaintTime)
                continue;
            int deepest = 0;
            for (int c = 1; c < manifold->getNumContacts(); ++c)
                if (manifold->getContactPoint(c).getDistance() <
                    manifold->getContactPoint(deepest).getDistance())
                    deepest = c;
            const btManifoldPoint& point = manifold->getContactPoint(deepest);
            if (point.getDistance() > 0.02f)
                continue;
            // Sliding along the surface, or stopped by it: the velocity change the contact
            // made counts as much as the speed left after it.
            const btRigidBody* rigid = btRigidBody::upcast(self);
            const float stopped = point.getAppliedImpulse() * rigid->getInvMass();
            if (rigid->getLinearVelocity().length() < painter._minSpeed &&
                stopped < painter._minSpeed)
                continue;
            CollisionPaint paint;
            paint._point =
                FromBt(side == 0 ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
            paint._normal = FromBt(side == 0 ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
            paint._size = painter._size;
            paint._surface = surface;
            painter._last = paint;
            ++painter._paintCount;
            painter._nextPaintTime = _data->_simTime + painter._minInterval;
            if (_paintListener)
                _paintListener->OnCollisionPaint(paint);
        }
    }
    for (CollisionPainter* p : painters)
        if (PhysicsBody* body = p->GetObject().GetComponentInParent<PhysicsBody>())
            PhysicsAccess::Data(*body)._rigid->setUserIndex2(-1);
}

// ---- queries -------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RaycastHit& hit) {
    const float length = glm::length(direction);
    if (length <= 1e-6f || !(maxDistance > 0))
        return false;
    Sync();
    const Vec3 end = origin + direction * (maxDistance / length);
    RayCallback callback;
    callback._from = ToBt(origin);
    callback._to = ToBt(end);
    callback._origin = origin;
    callback._hit = &hit;
    _data->_world.rayTest(callback._from, callback._to, callback);
    if (!callback._found)
        return false;
    hit._distance = glm::length(hit._point - origin);
    return true;
}

}  // namespace hh
