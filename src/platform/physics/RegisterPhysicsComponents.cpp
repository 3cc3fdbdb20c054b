/*
 * Enters eight physics component types in the shared ComponentRegistry, pairing each with a text
 * name and its own DeclareFields function. The name is a literal separate from the class, so
 * renaming a class leaves its registered name as it was until the string is edited too.
 */
#include "platform/core/ComponentType.h"
#include "platform/physics/Physics.h"

namespace hh {

void RegisterPhysicsComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<PhysicsBody>("PhysicsBody", &PhysicsBody::DeclareFields);
    registry.Register<BoxCollider>("BoxCollider", &BoxCollider::DeclareFields);
    registry.Register<SphereCollider>("SphereCollider", &SphereCollider::DeclareFields);
    registry.Register<CapsuleCollider>("CapsuleCollider", &CapsuleCollider::DeclareFields);
    registry.Register<MeshCollider>("MeshCollider", &MeshCollider::DeclareFields);
    registry.Register<VehicleController>("VehicleController", &VehicleController::DeclareFields);
    registry.Register<CollisionPainter>("CollisionPainter", &CollisionPainter::DeclareFields);
    registry.Register<RagdollController>("RagdollController", &RagdollController::DeclareFields);
}

}  // namespace hh
