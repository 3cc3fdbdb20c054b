#pragma once

#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

namespace hh {

class Engine;
class Collider;
class PhysicsBody;
class VehicleController;
class RagdollController;
class CollisionPainter;
class CollisionPaintListener;
namespace detail {
struct WorldData;
}

// The physics server. It steps the simulation once per fixed step of the engine (so nothing
// moves at time scale 0) and then reports trigger enter/leave to the components of both
// objects. Construct it after the engine it serves and destroy it before; it joins the
// engine's systems when constructed and picks up the colliders and bodies already in the scene.
// Its components (colliders, bodies, painters, vehicles, ragdolls) join it through
// ServerMember while they are enabled.
class PhysicsWorld : public EngineSystem {
public:
    static constexpr ServerKind kKind = ServerKind::Physics;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world of `engine`, or null when it has none.
    static PhysicsWorld* Of(Engine& engine);

    void FixedStep(float dt) override;
    // Once the old scene's colliders have left, Bullet's world is made afresh (see BulletData.h).
    void OnSceneUnloaded() override;

    // The first solid (non-trigger) collider along the ray within `maxDistance`; a collider
    // the ray starts inside is not hit. `direction` need not be normalised.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit);
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
        return Raycast(ray._origin, ray._direction, maxDistance, hit);
    }

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);
    int StepCount() const { return _stepCount; }
    // Trigger pairs overlapping after the last step.
    size_t ContactCount() const;
    // Where painters' marks go (null: they are only counted).
    void SetPaintListener(CollisionPaintListener* listener) { _paintListener = listener; }

    Engine& GetEngine() const { return _engine; }
    detail::WorldData& Data() { return *_data; }

private:
    template <class, class>
    friend class ServerMember;
    // Each kind of member has its own list and its own way in and out of Bullet.
    void Join(Collider& c) { AddCollider(c); }
    void Leave(Collider& c) { RemoveCollider(c); }
    void Join(PhysicsBody& b) { AddBody(b); }
    void Leave(PhysicsBody& b) { RemoveBody(b); }
    void Join(VehicleController& v) { AddVehicle(v); }
    void Leave(VehicleController& v) { RemoveVehicle(v); }
    void Join(RagdollController& r) { AddRagdoll(r); }
    void Leave(RagdollController& r) { RemoveRagdoll(r); }
    void Join(CollisionPainter& p) { AddPainter(p); }
    void Leave(CollisionPainter& p) { RemovePainter(p); }
    friend class Collider;
    friend class PhysicsBody;
    friend class VehicleController;
    friend class RagdollController;
    friend class CollisionPainter;
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(PhysicsBody& b);
    void RemoveBody(PhysicsBody& b);
    void AddVehicle(VehicleController& v);
    void RemoveVehicle(VehicleController& v);
    void AddRagdoll(RagdollController& r);
    void RemoveRagdoll(RagdollController& r);
    void AddPainter(CollisionPainter& p);
    void RemovePainter(CollisionPainter& p);
    void RegisterExisting();
    void Paint();
    void EnterBody(PhysicsBody& b);
    void Sync();
    void AttachColliders();
    void EnterLooseCollider(Collider& c);
    void SyncLooseColliders();
    void RebuildCompounds();
    void FinishCompound(PhysicsBody& b);
    void SyncBodyPoses();
    void RescueFallenBodies();
    bool LowestWalkable(float& lowest) const;
    bool NearestWalkablePoint(const Vec3& from, Vec3& point) const;
    void WriteBack();
    void ReportTriggers();

    Engine& _engine;
    std::unique_ptr<detail::WorldData> _data;
    CollisionPaintListener* _paintListener = nullptr;
    int _stepCount = 0;
};

}  // namespace hh
