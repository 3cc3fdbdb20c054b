/*
 * Runs the physics of an engine: it enlists colliders, bodies, vehicles, painters and ragdolls,
 * and advances them in fixed steps. The Add and Remove methods keep the member lists and set dirty
 * flags; shapes, attachments and first entries into Bullet are left to Sync, which FixedStep calls
 * before, between and after its stages. A step lets ragdolls and vehicles prepare, runs Bullet
 * once, writes poses back, rescues bodies that fell out of the level, and then handles paint and
 * triggers. Bodies are listed by hierarchy depth, so parents are handled before their children.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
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

// Keeps the `_simulated` list and the `_rigidInWorld` flag in agreement. It does not touch Bullet;
// callers add or remove the rigid body themselves. A call that changes nothing returns early, so
// the erase below can rely on the body being in the list.
void ListSimulated(WorldData& world, PhysicsBody& body, bool inWorld) {
    BodyData& d = PhysicsAccess::Data(body);
    auto& list = world._simulated;
    if (d._rigidInWorld == inWorld)
        return;
    d._rigidInWorld = inWorld;
    world._paintingStale = true;
    if (!inWorld) {
        list.erase(std::find(list.begin(), list.end(), &body));
        return;
    }
    // In hierarchy depth order, as `_bodies`, so the write-back moves parents first.
    const auto at = std::upper_bound(
        list.begin(), list.end(), d._depth,
        [](int depth, PhysicsBody* o) { return depth < PhysicsAccess::Data(*o)._depth; });
    // A body goes after those of equal depth: depth 1 into 0, 1, 1, 2 lands just before the 2.
    list.insert(at, &body);
}

// Keeps the list of colliders that have a collision object of their own in the world, along with
// the `_objectInWorld` flag. Each listed collider knows its slot, so removal needs no search.
void ListLoose(WorldData& world, Collider& collider, bool inWorld) {
    ColliderData& d = PhysicsAccess::Data(collider);
    if (d._objectInWorld == inWorld)
        return;
    d._objectInWorld = inWorld;
    auto& list = world._loose;
    if (inWorld) {
        d._looseIndex = list.size();
        list.push_back(&collider);
        return;
    }
    // The last entry fills the gap, so order is not kept: removing A from A, B, C gives C, B, and
    // C's slot becomes 0. If the collider is itself the last, it is written over itself and then
    // dropped.
    Collider* last = list.back();
    list[d._looseIndex] = last;
    PhysicsAccess::Data(*last)._looseIndex = d._looseIndex;
    list.pop_back();
}

// Finds the collider behind a Bullet hit. The leaf shape is asked first, because in a compound
// only the leaf tells which collider was touched. A body's own object carries user index 2 and so
// gives null when no leaf is known.
Collider* ColliderOf(const btCollisionObject* object, const btCollisionShape* leaf) {
    if (leaf && leaf->getUserPointer())
        return static_cast<Collider*>(leaf->getUserPointer());
    if (object && object->getUserIndex() == 1)
        return static_cast<Collider*>(object->getUserPointer());
    return nullptr;
}

// Picks Bullet's collision group and mask. The order of the tests matters: a trigger stays a
// trigger whatever else it is, and kinematic wins over static.
void GroupOf(bool trigger, bool isStatic, bool kinematic, int& group, int& mask) {
    if (trigger) {
        group = kGroupTrigger;
        // Bullet's filter needs both sides to accept each other, so an empty mask keeps triggers
        // out of contact solving.
        mask = 0;
    } else if (kinematic) {
        group = kGroupKinematic;
        mask = kGroupDynamic;
    } else if (isStatic) {
        group = kGroupStatic;
        // Static and kinematic objects accept only dynamic ones, so they make no pairs among
        // themselves.
        mask = kGroupDynamic;
    } else {
        group = kGroupDynamic;
        mask = kGroupStatic | kGroupDynamic | kGroupKinematic;
    }
}

}  // namespace detail

namespace {

// A root object has depth 0, its child 1. AddBody stores the result and sorts by it.
int DepthOf(const Object& o) {
    int depth = 0;
    for (const Object* p = o.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}

bool IsDynamic(const PhysicsBody& b) {
    return !b._isKinematic && b._mass > 0;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : EngineSystem(engine, kKind), _engine(engine), _data(std::make_unique<detail::WorldData>()) {
    _data->World().setGravity(btVector3(0, -9.81f, 0));
    // Moved static colliders refresh their own bounds; the rest never change.
    _data->World().setForceUpdateAllAabbs(false);
    // Comes last because the Add methods need the world data built above.
    RegisterExisting();
}

void PhysicsWorld::OnSceneUnloaded() {
    // Only a world the old scene left empty starts afresh: whatever survives the load keeps
    // its place (and the history that comes with it).
    btDiscreteDynamicsWorld& old = _data->World();
    if (old.getNumCollisionObjects() != 0 || old.getNumConstraints() != 0 ||
        !_data->_vehicles.empty() || !_data->_ragdolls.empty())
        return;
    // Copied before the replacement, because `old` refers into the world that the next line
    // destroys. The settings made in the constructor have to be made again on the new one.
    const btVector3 gravity = old.getGravity();
    _data->_bullet = std::make_unique<detail::BulletWorld>();
    _data->World().setGravity(gravity);
    _data->World().setForceUpdateAllAabbs(false);
}

// Each Remove call takes its entry out of the list, which is what ends these loops. Ragdolls and
// vehicles go before the bodies they may hold on to, and colliders go before bodies so that none
// is left to be attached again.
PhysicsWorld::~PhysicsWorld() {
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

PhysicsWorld* PhysicsWorld::Of(Engine& engine) {
    return engine.Server<PhysicsWorld>();
}

// Enlists components that were already active when this world was created, through the same Add
// methods used later.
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
        if (v->IsActiveAndEnabled())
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
    return FromBt(_data->World().getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    _data->World().setGravity(ToBt(gravity));
    // Bullet passes new gravity only to bodies that are awake and in its world. This loop also
    // reaches sleeping and unsimulated ones, and wakes them.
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
        c._server = this;
        _data->_colliders.push_back(&c);
    }
    // Also reached by a collider that is already enlisted, which then has its attachment decided
    // again.
    d._needsAttach = true;
    _data->_attachmentsDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderData& d = PhysicsAccess::Data(c);
    if (!d._inWorld)
        return;
    // Its contacts are dropped without a leave report.
    auto& contacts = _data->_contacts;
    // Contacts name their colliders by registry id, so they are matched by id and not by address.
    const HandleRegistry::Id id = c.RegistryId();
    contacts.erase(
        std::remove_if(contacts.begin(), contacts.end(),
                       [id](const detail::ContactPair& p) { return p._a == id || p._b == id; }),
        contacts.end());
    if (d._inCompound && d._body) {
        BodyData& bd = PhysicsAccess::Data(*d._body);
        bd._shapeDirty = true;
        _data->_shapesDirty = true;
        // A body of this one collider collides as its shape: it must not keep the shape of a
        // collider that may be gone before the next step rebuilds the body.
        if (bd._rigid->getCollisionShape() == d._shape.get())
            bd._rigid->setCollisionShape(&bd._compound);
    }
    // Has to come before ListLoose, which clears the flag tested here.
    if (d._objectInWorld)
        _data->World().removeCollisionObject(d._object.get());
    detail::ListLoose(*_data, c, false);
    d._body = nullptr;
    d._inCompound = false;
    d._inWorld = false;
    // The lowest walkable height may have come from this collider, so the next rescue check
    // measures again.
    _data->_walkableChanged = true;
    auto& list = _data->_colliders;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    c._server = nullptr;
}

// Has two uses: the first call enlists the body, and a later one puts it into Bullet again after
// its kind or simulation flag changed. PhysicsBody's setters rely on the second.
void PhysicsWorld::AddBody(PhysicsBody& b) {
    BodyData& d = PhysicsAccess::Data(b);
    if (!d._inWorld) {
        d._inWorld = true;
        b._server = this;
        d._depth = DepthOf(b.GetObject());
        auto& list = _data->_bodies;
        auto at = std::upper_bound(
            list.begin(), list.end(), d._depth,
            [](int depth, PhysicsBody* o) { return depth < PhysicsAccess::Data(*o)._depth; });
        list.insert(at, &b);
        // Any of the world's bodies may go into the simulation (a ragdoll going limp): the
        // list of simulated ones has room for them all, so a death allocates nothing.
        if (_data->_simulated.capacity() < list.size())
            _data->_simulated.reserve(2 * list.size());
        d._shapeDirty = true;
        _data->_shapesDirty = true;
        // Until a pose is set, Position and Rotation read the object's transform instead of
        // Bullet's stale pose.
        d._placed = false;
        _data->_attachmentsDirty = true;
        _data->_bodiesChanged = true;
        _data->_paintingStale = true;
        ++_data->_bodyGeneration;
        // It enters the Bullet world at the next sync, once its shape is built.
        d._awaitingEntry = true;
        return;
    }
    // It may have come back into the simulation with a shape to build.
    _data->_shapesDirty = true;
    // Its first entry is still to come and will use the settings of that moment, so there is
    // nothing to redo.
    if (d._awaitingEntry)
        return;
    EnterBody(b);
}

// (Re)enters the Bullet world with the body's current kind and simulation flag.
void PhysicsWorld::EnterBody(PhysicsBody& b) {
    BodyData& d = PhysicsAccess::Data(b);
    // Bullet fixes the filter group, and whether a body counts as static, when the body is added.
    // A change of kind therefore means taking it out first.
    if (d._rigidInWorld) {
        for (RagdollController* r : _data->_ragdolls)
            r->OnBodyRemoved(b);
        btRigidBody* rigid = d._rigid.get();
        // Removing a constraint shortens the body's own list of references, so the loop counts
        // down.
        for (int i = rigid->getNumConstraintRefs() - 1; i >= 0; --i)
            _data->World().removeConstraint(rigid->getConstraintRef(i));
        _data->World().removeRigidBody(rigid);
        detail::ListSimulated(*_data, b, false);
    }
    if (b.IsSimulated()) {
        // Needed before adding, because Bullet looks at the static and kinematic flags while it
        // adds the body.
        b.ApplyMassProperties();
        int group = 0, mask = 0;
        detail::GroupOf(false, !IsDynamic(b) && !b._isKinematic, b._isKinematic, group, mask);
        _data->World().addRigidBody(d._rigid.get(), group, mask);
        b.ApplyMassProperties();  // adding resets gravity
        detail::ListSimulated(*_data, b, true);
        // Place stores the transform's version here when both poses agree; this value marks that
        // no such agreement exists yet.
        d._syncedVersion = ~0u;
    }
}

void PhysicsWorld::RemoveBody(PhysicsBody& b) {
    BodyData& d = PhysicsAccess::Data(b);
    if (!d._inWorld)
        return;
    // Vehicles and ragdolls are told first, while the rigid body and its constraints are still in
    // place.
    for (VehicleController* v : _data->_vehicles)
        v->OnBodyRemoved(b);
    for (RagdollController* r : _data->_ragdolls)
        r->OnBodyRemoved(b);
    if (d._rigidInWorld) {
        btRigidBody* rigid = d._rigid.get();
        for (int i = rigid->getNumConstraintRefs() - 1; i >= 0; --i)
            _data->World().removeConstraint(rigid->getConstraintRef(i));
        _data->World().removeRigidBody(rigid);
    }
    // Runs after the Bullet removal because it clears the flag that guards it. For a body that was
    // not simulated it does nothing.
    detail::ListSimulated(*_data, b, false);
    for (Collider* c : _data->_colliders) {
        ColliderData& cd = PhysicsAccess::Data(*c);
        if (cd._body != &b)
            continue;
        cd._body = nullptr;
        cd._inCompound = false;
        // The colliders outlive the body in the world; the next attachment pass decides whether
        // they join another body or stand alone.
        cd._needsAttach = true;
    }
    d._rigid->setCollisionShape(&d._compound);  // never left on a collider's own shape
    // Taken from the end, so no remaining child changes its index.
    while (d._compound.getNumChildShapes() > 0)
        d._compound.removeChildShapeByIndex(d._compound.getNumChildShapes() - 1);
    d._children.clear();
    d._inWorld = false;
    d._awaitingEntry = false;
    auto& list = _data->_bodies;
    list.erase(std::remove(list.begin(), list.end(), &b), list.end());
    b._server = nullptr;
    _data->_attachmentsDirty = true;
    _data->_bodiesChanged = true;
    _data->_paintingStale = true;
}

void PhysicsWorld::AddVehicle(VehicleController& v) {
    auto& list = _data->_vehicles;
    // Enlisting a vehicle twice leaves a single entry, so it is not stepped twice.
    if (std::find(list.begin(), list.end(), &v) == list.end())
        list.push_back(&v);
    v._server = this;
}

void PhysicsWorld::RemoveVehicle(VehicleController& v) {
    auto& list = _data->_vehicles;
    list.erase(std::remove(list.begin(), list.end(), &v), list.end());
    // Called while `_server` is still set, so the vehicle can reach this world one last time as it
    // lets go. RemoveRagdoll keeps the same order.
    v.OnRemovedFromWorld();
    v._server = nullptr;
}

void PhysicsWorld::AddPainter(CollisionPainter& p) {
    auto& list = _data->_painters;
    if (std::find(list.begin(), list.end(), &p) == list.end())
        list.push_back(&p);
    // Every painter may come to paint at once (a horde falling limp): room for them all.
    if (_data->_painting.capacity() < list.size())
        _data->_painting.reserve(list.capacity());
    p._server = this;
    _data->_paintingStale = true;
}

void PhysicsWorld::RemovePainter(CollisionPainter& p) {
    auto& list = _data->_painters;
    list.erase(std::remove(list.begin(), list.end(), &p), list.end());
    p._server = nullptr;
    _data->_paintingStale = true;
}

void PhysicsWorld::AddRagdoll(RagdollController& r) {
    auto& list = _data->_ragdolls;
    if (std::find(list.begin(), list.end(), &r) == list.end())
        list.push_back(&r);
    r._server = this;
}

void PhysicsWorld::RemoveRagdoll(RagdollController& r) {
    auto& list = _data->_ragdolls;
    list.erase(std::remove(list.begin(), list.end(), &r), list.end());
    r.OnRemovedFromWorld();
    r._server = nullptr;
}

// ---- the fall safety net -----------------------------------------------------------------

namespace {

// How far below the lowest walkable surface a body counts as lost, and how far inside a
// surface's edge it is put back.
constexpr float kFallDepth = 30.0f;
constexpr float kEdgeMargin = 1.0f;

// Tells whether an ancestor of the body's object carries a body enlisted in this world. Such a
// body is left out of the rescue, which would otherwise tear it away from the one above.
bool HasBodyAbove(const PhysicsBody& b, PhysicsWorld& world) {
    for (const Object* o = b.GetObject().Parent(); o; o = o->Parent())
        for (const auto& comp : o->Components())
            if (auto* above = dynamic_cast<PhysicsBody*>(comp.get()))
                if (above->GetServer() == &world)
                    return true;
    return false;
}

}  // namespace

// A body that fell far below every walkable surface has left the level through a gap or a
// glitch. Rather than fall for ever it is put back on the nearest walkable point, with a
// warning, since a level that lets it out is a fault of the level.
void PhysicsWorld::RescueFallenBodies() {
    // The lowest height is measured again only after a walkable surface may have changed, not at
    // each step.
    if (_data->_walkableChanged) {
        _data->_walkableChanged = false;
        _data->_hasWalkable = LowestWalkable(_data->_lowestWalkable);
    }
    if (!_data->_hasWalkable)
        return;
    // With the lowest walkable top at 2, bodies below -28 count as lost.
    const float floor = _data->_lowestWalkable - kFallDepth;
    for (size_t i = 0; i < _data->_simulated.size(); ++i) {
        PhysicsBody* b = _data->_simulated[i];
        BodyData& d = PhysicsAccess::Data(*b);
        if (!IsDynamic(*b))
            continue;
        const btVector3& at = d._rigid->getWorldTransform().getOrigin();
        if (at.y() >= floor || HasBodyAbove(*b, *this))
            continue;
        Vec3 point;
        // Whether a point exists depends on the surfaces and not on the body, so a failure for one
        // body means failure for the rest.
        if (!NearestWalkablePoint(FromBt(at), point))
            return;
        char line[160];
        // The message is built before the body is moved, because `at` refers to its live pose.
        std::snprintf(line, sizeof line,
                      "fell below the level at (%.1f, %.1f, %.1f); put back at (%.1f, %.1f, %.1f)",
                      double(at.x()), double(at.y()), double(at.z()), double(point.x),
                      double(point.y), double(point.z));
        Log::Warning("'" + b->GetObject().Name() + "' " + line);
        // Without this the body would keep the speed of its long fall and hit the surface with it.
        d._rigid->setLinearVelocity(btVector3(0, 0, 0));
        d._rigid->setAngularVelocity(btVector3(0, 0, 0));
        b->SetPosition(point);
    }
}

// Finds the lowest of the walkable colliders' tops: tops at 0 and 4 give 0. Only colliders with an
// object of their own in the world count. With none, it returns false and leaves `lowest`
// unchanged.
bool PhysicsWorld::LowestWalkable(float& lowest) const {
    bool found = false;
    for (Collider* c : _data->_colliders) {
        ColliderData& d = PhysicsAccess::Data(*c);
        if (!c->_isWalkable || !d._objectInWorld)
            continue;
        btVector3 min, max;
        d._object->getCollisionShape()->getAabb(d._object->getWorldTransform(), min, max);
        lowest = found ? std::min(lowest, float(max.y())) : float(max.y());
        found = true;
    }
    return found;
}

// Takes the nearest point within the bounding box of each walkable collider and keeps the closest.
// On a tie the first one found stays.
bool PhysicsWorld::NearestWalkablePoint(const Vec3& from, Vec3& point) const {
    // A negative value means nothing has been found yet; real distances are 0 or more.
    float best = -1;
    for (Collider* c : _data->_colliders) {
        ColliderData& d = PhysicsAccess::Data(*c);
        if (!c->_isWalkable || !d._objectInWorld)
            continue;
        btVector3 min, max;
        d._object->getCollisionShape()->getAabb(d._object->getWorldTransform(), min, max);
        auto inside = [](float v, float lo, float hi) {
            // Between 0 and 10 a value of 12 becomes 9. A side no longer than 2 has no room for
            // both margins, so its middle is used; clamping there would get its limits in the
            // wrong order.
            if (hi - lo <= 2 * kEdgeMargin)
                return (lo + hi) / 2;
            return std::clamp(v, lo + kEdgeMargin, hi - kEdgeMargin);
        };
        const Vec3 candidate(inside(from.x, min.x(), max.x()), max.y() + 0.05f,
                             inside(from.z, min.z(), max.z()));
        // Height is ignored, since a lost body is far below every surface and only the sideways
        // distance tells which one it left.
        const float distance = glm::length(Vec2(candidate.x - from.x, candidate.z - from.z));
        if (best < 0 || distance < best) {
            best = distance;
            point = candidate;
        }
    }
    return best >= 0;
}

// ---- the step ------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0)
        return;
    // Brings in what the game changed since the last step, so ragdolls and vehicles prepare on
    // current poses and shapes.
    Sync();
    // These loops use an index and read the size anew each time, so a list that grows during a
    // callback does not invalidate them.
    for (size_t i = 0; i < _data->_ragdolls.size(); ++i)
        _data->_ragdolls[i]->PreStep(dt);
    for (size_t i = 0; i < _data->_vehicles.size(); ++i)
        _data->_vehicles[i]->PreStep(dt);
    // The preparation above may itself have moved or changed bodies, and Bullet must see that
    // before it steps.
    Sync();
    for (PhysicsBody* b : _data->_simulated) {
        BodyData& d = PhysicsAccess::Data(*b);
        // A limit of 0 needs no work here, because ApplyMassProperties has already set the angular
        // factor to zero.
        if (!IsDynamic(*b) || b->_maxAngularVelocity <= 0)
            continue;
        const btVector3 w = d._rigid->getAngularVelocity();
        const float length = w.length();
        // Impulses and contacts can push the spin past the limit that SetAngularVelocity applies:
        // at limit 7 a spin of 14 is halved.
        if (length > b->_maxAngularVelocity)
            d._rigid->setAngularVelocity(w * (b->_maxAngularVelocity / length));
    }
    // With 0 substeps Bullet advances by exactly `dt` in one go and does not split or save up
    // time; the caller provides the fixed rate.
    _data->World().stepSimulation(dt, 0, dt);
    WriteBack();
    // Follows the write-back, so the rescued position is what the transform keeps and what
    // PostStep sees.
    RescueFallenBodies();
    for (size_t i = 0; i < _data->_vehicles.size(); ++i)
        _data->_vehicles[i]->PostStep(dt);
    for (size_t i = 0; i < _data->_ragdolls.size(); ++i)
        _data->_ragdolls[i]->PostStep(dt);
    _data->_simTime += dt;
    Paint();
    // The rescue and the PostStep calls may have moved things, so the world is synced again before
    // triggers are compared.
    Sync();
    ReportTriggers();
    ++_stepCount;
}

}  // namespace hh
