/*
 * Appends the triangles of each enabled, non-trigger collider that has no physics body or a
 * kinematic one. The two buffers are shared by all colliders to save allocations.
 */
#include "platform/navigation/ColliderNavSource.h"

#include <vector>

#include "platform/core/World.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/physics/Physics.h"

namespace hh {

void ColliderNavSource::CollectNavGeometry(World& world, NavGeometry& out) const {
    std::vector<Collider*> colliders;
    world.FindComponents(colliders);
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    for (const Collider* c : colliders) {
        if (!c->Enabled() || c->IsTrigger())
            continue;
        // Before its first physics step a collider has not met its body yet: look it up.
        const PhysicsBody* body = c->AttachedBody();
        if (!body)
            body = c->GetObject().GetComponentInParent<PhysicsBody>();
        if (body && !body->IsKinematic())
            continue;
        // `AppendTriangles` adds to the end, so without clearing, each collider would bring along
        // the triangles of those before it.
        vertices.clear();
        indices.clear();
        c->AppendTriangles(vertices, indices);
        out.AddTriangles(vertices, indices, Mat4(1), c->_isWalkable);
    }
}

}  // namespace hh
