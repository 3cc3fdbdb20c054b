#pragma once

// Bullet-side state of the physics components; only the physics folder includes this.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/HandleRegistry.h"
#include "platform/core/Math.h"

namespace hh {
class Collider;
class PhysicsBody;
class VehicleController;
class RagdollController;
class PhysicsWorld;
class CollisionPainter;
}  // namespace hh

namespace hh::detail {

// Broadphase groups: triggers never pair in the step (they are tested after it), static and
// kinematic solids only pair with dynamic ones.
enum CollisionGroup : int {
    kGroupStatic = 1,
    kGroupDynamic = 2,
    kGroupKinematic = 4,
    kGroupTrigger = 8,
};

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

struct ColliderData {
    std::unique_ptr<btCollisionShape> _shape;
    // Triangle storage of a mesh shape, in the shape's own (scaled) space.
    std::vector<btVector3> _meshVertices;
    std::vector<int> _meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> _meshArray;
    // Own collision object of a static solid (a zero-mass rigid body, so vehicles can drive on
    // it) or of a trigger. Null while the collider is part of a body's compound shape.
    std::unique_ptr<btCollisionObject> _object;
    PhysicsBody* _body = nullptr;  // the body it moves with (triggers and meshes follow it)
    bool _inCompound = false;      // part of `_body`'s compound shape
    Vec3 _builtScale{1, 1, 1};
    uint32_t _syncedVersion = ~0u;
    bool _inWorld = false;        // registered with the physics world
    bool _objectInWorld = false;  // `_object` added to the Bullet world
    bool _shapeDirty = true;
    bool _needsAttach = true;
    bool _builtTrigger = false;
    size_t _looseIndex = 0;  // its place in the world's list of loose colliders, while listed

    // Colliders come and go with the bonuses and effects spawned in play: the room of a
    // freed collider's data is kept for the next one (up to a bound), so those allocate
    // nothing once warm.
    static void* operator new(std::size_t size);
    static void operator delete(void* pointer, std::size_t size);
};

struct BodyData {
    btCompoundShape _compound{false, 4};
    std::unique_ptr<btRigidBody> _rigid;
    std::vector<Collider*> _children;  // by compound child index
    Vec3 _centerOfMass{0, 0, 0};       // from the origin in the object's axes, world units
    Vec3 _builtScale{1, 1, 1};         // the object's scale when the compound was built
    uint32_t _syncedVersion = ~0u;
    int _depth = 0;
    bool _inWorld = false;       // registered with the physics world
    bool _rigidInWorld = false;  // `_rigid` added to the Bullet world
    bool _shapeDirty = true;
    bool _placed = false;         // pose taken from the transform at least once
    bool _awaitingEntry = false;  // joined, enters the Bullet world once its shape is built
};

// A collider identity that survives its destruction (reads as gone, never dangles).
struct ContactPair {
    HandleRegistry::Id _a;
    HandleRegistry::Id _b;
    uint64_t Key0() const { return _a.Key(); }
    uint64_t Key1() const { return _b.Key(); }
    bool operator==(const ContactPair& o) const { return _a == o._a && _b == o._b; }
    bool operator<(const ContactPair& o) const {
        return Key0() != o.Key0() ? Key0() < o.Key0() : Key1() < o.Key1();
    }
};

// Bullet's own world. Its broadphase trees, pair cache and solver keep a history of all that
// was ever in them, and that history decides the order contacts are solved in: an empty world
// is made afresh at each scene load, so a scene plays the same whatever came before it.
struct BulletWorld {
    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher{&_config};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_config};
};

struct WorldData {
    std::unique_ptr<BulletWorld> _bullet = std::make_unique<BulletWorld>();
    btDiscreteDynamicsWorld& World() { return _bullet->_world; }
    btCollisionDispatcher& Dispatcher() { return _bullet->_dispatcher; }

    std::vector<Collider*> _colliders;
    std::vector<PhysicsBody*> _bodies;  // sorted by hierarchy depth for the write-back
    // What each step walks, kept apart from the rest: a crowd's ragdoll bones wait out of the
    // simulation while their characters live, ten times as many as the bodies in it.
    std::vector<PhysicsBody*> _simulated;  // those of `_bodies` in the Bullet world, same order
    std::vector<Collider*> _loose;         // colliders with a collision object of their own
    bool _shapesDirty = true;              // some body's compound waits to be rebuilt
    std::vector<VehicleController*> _vehicles;
    std::vector<RagdollController*> _ragdolls;
    std::vector<CollisionPainter*> _painters;
    // The painters whose bodies are in the simulation, with those bodies, in the order of
    // `_painters`: found again only when painters or bodies come or go or a body enters or
    // leaves the simulation, so a horde's painters on bones waiting out of it cost a step
    // nothing.
    struct PaintingBody {
        CollisionPainter* _painter;
        PhysicsBody* _body;
    };
    std::vector<PaintingBody> _painting;
    bool _paintingStale = true;
    // (trigger, touched collider), sorted; a pair of two triggers is owned by the lower id.
    std::vector<ContactPair> _contacts;  // overlapping after the last step
    std::vector<ContactPair> _current;
    std::vector<Collider*> _triggers;  // this step's, by id
    // The order the triggers are tested in (where each stands, then its place in
    // `_triggers`), what each found, and where in `_found` each trigger's finds lie.
    std::vector<uint64_t> _testOrder;
    std::vector<ContactPair> _found;
    std::vector<std::pair<uint32_t, uint32_t>> _foundSpans;
    struct Event {
        ContactPair _pair;
        bool _enter;
    };
    std::vector<Event> _events;
    bool _attachmentsDirty = true;
    // The top of the lowest walkable surface, for the fall safety net; found again whenever
    // colliders come, go or move.
    bool _walkableChanged = true;
    bool _hasWalkable = false;
    float _lowestWalkable = 0;
    bool _bodiesChanged = true;
    uint32_t _bodyGeneration = 0;  // bumped whenever a body joins
    double _simTime = 0;           // seconds simulated so far
};

// Reaches the Bullet-side state kept behind the components' public headers.
struct PhysicsAccess {
    static ColliderData& Data(Collider& c);
    static BodyData& Data(PhysicsBody& b);
};

// Keep `WorldData::_simulated` and `WorldData::_loose` in step with what is in the Bullet world.
void ListSimulated(WorldData& world, PhysicsBody& body, bool inWorld);
void ListLoose(WorldData& world, Collider& collider, bool inWorld);

// The collider a Bullet collision object or leaf shape stands for, or null.
Collider* ColliderOf(const btCollisionObject* object, const btCollisionShape* leaf);
// Collision filter of a body or collider object.
void GroupOf(bool trigger, bool isStatic, bool kinematic, int& group, int& mask);

}  // namespace hh::detail

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"

namespace hh::detail {

inline ColliderData& PhysicsAccess::Data(Collider& c) {
    return *c._data;
}
inline BodyData& PhysicsAccess::Data(PhysicsBody& b) {
    return *b._data;
}

}  // namespace hh::detail
