#pragma once

// The physics a game component includes: the world (steps, trigger reports, ray casts), bodies,
// colliders, the wheeled vehicle and the ragdoll.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionPainter.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RagdollController.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/VehicleController.h"

namespace hh {

// Makes the physics components nameable in scene and prefab files.
void RegisterPhysicsComponents();

}  // namespace hh
