#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/BulletData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionPainter.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/RagdollController.h"
#include "platform/physics/ShapeBuilder.h"
#include "platform/physics/VehicleController.h"

// What the step reports back: trigger contacts, painter marks; and the ray casts.
namespace hh {

using detail::BodyData;
using detail::ColliderData;
using detail::FromBt;
using detail::PhysicsAccess;
using detail::ToBt;

namespace {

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

// Touching, or closer, between a sphere and a sphere or a capsule, worked out straight from the
// shapes: a crowd's triggers meet each other and each other's bodies by the dozen every step,
// and Bullet's general path makes and frees a collision algorithm and a manifold for each.
// Returns false when the pair is not of those shapes, for Bullet to test.
bool SphereTouches(const btCollisionObject& sphereObject, const btCollisionObject& other,
                   bool& touching) {
    const btCollisionShape* a = sphereObject.getCollisionShape();
    const btCollisionShape* b = other.getCollisionShape();
    if (a->getShapeType() != SPHERE_SHAPE_PROXYTYPE)
        return false;
    const btVector3& centre = sphereObject.getWorldTransform().getOrigin();
    const btScalar radius = static_cast<const btSphereShape*>(a)->getRadius();
    const btTransform& pose = other.getWorldTransform();
    if (b->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar reach = radius + static_cast<const btSphereShape*>(b)->getRadius();
        touching = (pose.getOrigin() - centre).length2() <= reach * reach;
        return true;
    }
    if (b->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(b);
        const btVector3 axis = pose.getBasis().getColumn(capsule->getUpAxis());
        const btScalar half = capsule->getHalfHeight();
        const btScalar along = btClamped((centre - pose.getOrigin()).dot(axis), -half, half);
        const btVector3 nearest = pose.getOrigin() + axis * along;
        const btScalar reach = radius + capsule->getRadius();
        touching = (nearest - centre).length2() <= reach * reach;
        return true;
    }
    return false;
}

// A key that orders places on the ground along a curve through cells of 2 m, so places
// near each other mostly come near each other: the cells' columns and rows, 1024 of each
// round the world's origin, with their bits interleaved.
uint32_t PlaceKey(const btVector3& at) {
    const auto cell = [](btScalar v) {
        const btScalar c = std::floor(v * btScalar(0.5)) + 512;
        return c >= 0 && c < 1024 ? uint32_t(c) : c >= 1024 ? 1023u : 0u;  // NaN: 0
    };
    uint32_t key = 0;
    const uint32_t x = cell(at.x()), z = cell(at.z());
    for (int bit = 0; bit < 10; ++bit)
        key |= ((x >> bit) & 1u) << (2 * bit) | ((z >> bit) & 1u) << (2 * bit + 1);
    return key;
}

struct TriggerCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* _self = nullptr;
    Collider* _collider = nullptr;
    const PhysicsBody* _own = nullptr;  // the body the trigger moves with
    uint64_t _key = 0;                  // the trigger's id
    std::vector<detail::ContactPair>* _out = nullptr;

    void Test(Collider& trigger, const btCollisionObject& object) {
        _self = &object;
        _collider = &trigger;
        _own = trigger.AttachedBody();
        _key = trigger.RegistryId().Key();
    }

    // A sphere meeting a sphere or a capsule is settled here, from the two objects' shapes and
    // poses alone; only a touch reads the collider behind the other object, and `Record`
    // leaves out what could never be reported. A crowd's trigger finds its neighbours by the
    // dozen and touches few of them, and each neighbour's collider lies elsewhere in memory.
    // What goes on to the narrow phase is first checked against the trigger itself: its own
    // body and object, and a trigger that meets this one in its own test.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == _self ||
            (object->getUserIndex() == 2 && _own && object->getUserPointer() == _own))
            return false;
        bool touching = false;
        if (SphereTouches(*_self, *object, touching)) {
            if (touching)
                Record(detail::ColliderOf(object, object->getCollisionShape()));
            return false;
        }
        if (object->getUserIndex() == 1) {
            const auto* o = static_cast<const Collider*>(object->getUserPointer());
            if (o->IsTrigger() && o->RegistryId().Key() < _key)
                return false;
            if (o == _collider || &o->GetObject() == &_collider->GetObject())
                return false;
            if (_own && o->AttachedBody() == _own)
                return false;
        }
        return true;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0)
            return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == _self ? w1 : w0;
        Record(detail::ColliderOf(other->getCollisionObject(), other->getCollisionShape()));
        return 0;
    }

    // Keeps the pair of this trigger and what it touches, once.
    void Record(Collider* o) const {
        if (!o || o == _collider || !o->IsInWorld())
            return;
        if (&o->GetObject() == &_collider->GetObject())
            return;
        PhysicsBody* a = _collider->AttachedBody();
        if (a && a == o->AttachedBody())
            return;
        const detail::ContactPair pair{_collider->RegistryId(), o->RegistryId()};
        // Two triggers find each other: the pair belongs to the one tested first.
        if (o->IsTrigger() && pair._b.Key() < pair._a.Key())
            return;
        // A touch reports each point of its manifold in a row: the pair is kept once.
        if (!_out->empty() && _out->back() == pair)
            return;
        _out->push_back(pair);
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
        } else if (object->getUserIndex() == 2) {
            auto* body = static_cast<PhysicsBody*>(object->getUserPointer());
            const auto& children = PhysicsAccess::Data(*body)._children;
            // A body of one collider is hit as that shape itself, without a child index.
            const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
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

void PhysicsWorld::ReportTriggers() {
    // Each pair is (trigger, what it touches), the triggers taken in the order of their ids,
    // so sorting each trigger's few touches sorts the whole list: a crowd of triggers costs a
    // small sort per trigger instead of one sort of thousands of pairs.
    auto& triggers = _data->_triggers;
    triggers.clear();
    for (Collider* c : _data->_loose)
        if (c->IsTrigger())
            triggers.push_back(c);
    std::sort(triggers.begin(), triggers.end(), [](const Collider* a, const Collider* b) {
        return a->RegistryId().Key() < b->RegistryId().Key();
    });
    // The triggers are tested in the order of where they stand, so each test finds the
    // broadphase nodes and the neighbours' objects the test before it read still in the cache:
    // tested in the order of their ids, a crowd's triggers would each fetch their part of the
    // tree and their neighbours afresh. What each finds is then put back in the order of ids.
    auto& order = _data->_testOrder;
    order.clear();
    for (size_t i = 0; i < triggers.size(); ++i) {
        const btVector3& at =
            PhysicsAccess::Data(*triggers[i])._object->getWorldTransform().getOrigin();
        order.push_back(uint64_t(PlaceKey(at)) << 32 | i);
    }
    std::sort(order.begin(), order.end());
    auto& found = _data->_found;
    auto& spans = _data->_foundSpans;
    found.clear();
    spans.resize(triggers.size());
    TriggerCallback callback;
    callback._out = &found;
    for (const uint64_t entry : order) {
        const size_t i = size_t(entry & 0xffffffffu);
        ColliderData& d = PhysicsAccess::Data(*triggers[i]);
        const auto first = found.size();
        callback.Test(*triggers[i], *d._object);
        _data->World().contactTest(d._object.get(), callback);
        std::sort(found.begin() + ptrdiff_t(first), found.end());
        found.erase(std::unique(found.begin() + ptrdiff_t(first), found.end()), found.end());
        spans[i] = {uint32_t(first), uint32_t(found.size())};
    }
    auto& current = _data->_current;
    current.clear();
    for (const auto& [first, last] : spans)
        current.insert(current.end(), found.begin() + first, found.begin() + last);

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
    auto& painting = _data->_painting;
    if (_data->_paintingStale) {
        _data->_paintingStale = false;
        painting.clear();
        for (CollisionPainter* painter : _data->_painters) {
            PhysicsBody* body = painter->GetObject().GetComponentInParent<PhysicsBody>();
            if (body && PhysicsAccess::Data(*body)._rigidInWorld)
                painting.push_back({painter, body});
        }
    }
    if (painting.empty())
        return;
    // Painter bodies are marked for the one pass over the step's contact manifolds, with the
    // painter's place and this step's number, so a mark left from an earlier step never counts.
    const int stamp = _stepCount;
    for (size_t i = 0; i < painting.size(); ++i) {
        btRigidBody& rigid = *PhysicsAccess::Data(*painting[i]._body)._rigid;
        rigid.setUserIndex2(int(i) + 1);
        rigid.setUserIndex3(stamp);
    }
    btDispatcher& dispatcher = _data->Dispatcher();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        if (manifold->getNumContacts() == 0)
            continue;
        for (int side = 0; side < 2; ++side) {
            const btCollisionObject* self = side == 0 ? manifold->getBody0() : manifold->getBody1();
            const btCollisionObject* other =
                side == 0 ? manifold->getBody1() : manifold->getBody0();
            const int index = self->getUserIndex2();
            if (index <= 0 || self->getUserIndex3() != stamp || size_t(index) > painting.size() ||
                other->getUserIndex() != 1)
                continue;  // static surfaces only
            auto* surface = static_cast<Collider*>(other->getUserPointer());
            CollisionPainter& painter = *painting[size_t(index - 1)]._painter;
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
            ++painter._paintCount;
            painter._nextPaintTime = _data->_simTime + painter._minInterval;
            if (_paintListener)
                _paintListener->OnCollisionPaint(paint);
        }
    }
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
    _data->World().rayTest(callback._from, callback._to, callback);
    if (!callback._found)
        return false;
    hit._distance = glm::length(hit._point - origin);
    return true;
}

}  // namespace hh
