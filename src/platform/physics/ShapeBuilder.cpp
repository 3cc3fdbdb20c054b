/*
 * Turns a collider's settings and a world scale into a Bullet shape, with the scale baked into the
 * dimensions. BuildShape picks the shape by kind, attaches it to the collision object if there is
 * one, and records the scale and trigger flag it was built for. ResizeSphereInPlace is the cheaper
 * path for spheres and relies on that record, so it works only after a build.
 */
#include "platform/physics/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletData.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

namespace hh::detail {

namespace {
// A Bullet sphere can't be stretched, so the largest axis counts: radius 0.5 at scale (1, 2, 1)
// gives 1.0.
float SphereRadius(const SphereCollider& s, const Vec3& scale) {
    return s._radius * std::max({scale.x, scale.y, scale.z});
}
}  // namespace

void BuildShape(Collider& collider, const Vec3& scale) {
    ColliderData& data = PhysicsAccess::Data(collider);
    std::unique_ptr<btCollisionShape> shape;
    switch (collider.Kind()) {
        case Collider::ShapeKind::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            const Vec3 half = glm::max(box._size * scale * 0.5f, Vec3(1e-3f));
            auto made = std::make_unique<btBoxShape>(ToBt(half));
            // The margin lies inside the box, so a thin box needs a smaller one: a half extent of
            // 0.02 gets 0.01 instead of 0.04.
            made->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
            shape = std::move(made);
            break;
        }
        case Collider::ShapeKind::Sphere:
            shape = std::make_unique<btSphereShape>(
                SphereRadius(static_cast<const SphereCollider&>(collider), scale));
            break;
        case Collider::ShapeKind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(collider);
            const float r = std::max(1e-3f, cap._radius * std::max(scale.x, scale.z));
            // Bullet's capsule height leaves out the round caps: height 2 and radius 0.5 give a
            // segment of 1. A height under two radii gives 0, which is a sphere.
            const float segment = std::max(0.0f, cap._height * scale.y - 2 * r);
            shape = std::make_unique<btCapsuleShape>(r, segment);
            break;
        }
        case Collider::ShapeKind::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(collider);
            std::vector<Vec3> vertices;
            std::vector<int> indices;
            mesh.LocalTriangles(vertices, indices);
            // The shape sits at the collider's centre, so its triangles are relative to it.
            data._meshVertices.clear();
            for (const Vec3& v : vertices)
                data._meshVertices.push_back(ToBt((v - mesh._center) * scale));
            data._meshIndices = std::move(indices);
            if (data._meshIndices.empty()) {
                data._meshArray.reset();
                shape = std::make_unique<btEmptyShape>();
                break;
            }
            // Bullet points into both vectors instead of copying them, so they are kept in the
            // collider's data along with the shape.
            data._meshArray = std::make_unique<btTriangleIndexVertexArray>(
                int(data._meshIndices.size() / 3), data._meshIndices.data(), 3 * int(sizeof(int)),
                int(data._meshVertices.size()), &data._meshVertices[0][0], int(sizeof(btVector3)));
            shape = std::make_unique<btBvhTriangleMeshShape>(data._meshArray.get(), true);
            break;
        }
    }
    shape->setUserPointer(&collider);
    if (data._object)
        data._object->setCollisionShape(shape.get());
    // The object already uses the new shape, so the old one can be freed here.
    data._shape = std::move(shape);
    data._builtScale = scale;
    data._builtTrigger = collider._isTrigger;
    data._shapeDirty = false;
}

// False means a full BuildShape is still needed; the dirty flag is then left as it was.
bool ResizeSphereInPlace(Collider& collider) {
    ColliderData& data = PhysicsAccess::Data(collider);
    if (collider.Kind() != Collider::ShapeKind::Sphere || !data._shape ||
        data._builtTrigger != collider._isTrigger)
        return false;
    auto* sphere = static_cast<btSphereShape*>(data._shape.get());
    sphere->setUnscaledRadius(
        SphereRadius(static_cast<const SphereCollider&>(collider), data._builtScale));
    data._shapeDirty = false;
    return true;
}

}  // namespace hh::detail
