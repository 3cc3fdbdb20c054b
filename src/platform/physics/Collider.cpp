/*
 * Holds what the collision shapes share: marking a shape for rebuild or resize, converting between
 * world and shape space, and producing box triangles for the navigation bake. Changes are not
 * applied to Bullet here; they set flags on the collider's data and on its server, which acts on
 * them later. Freed collider data goes onto one locked list, from which the next collider's data
 * is taken.
 */
#include "platform/physics/Collider.h"

#include <mutex>

#include "platform/core/Engine.h"
#include "platform/physics/BulletData.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace hh {

namespace {
// The most freed collider data kept for reuse.
constexpr size_t kKeptColliderData = 256;
struct KeptColliderData {
    std::mutex _lock;
    void* _head = nullptr;  // each kept block starts with the next one's address
    size_t _count = 0;
    ~KeptColliderData() {
        while (_head) {
            // The link lives inside the block, so it is read before the block is freed.
            void* next = *static_cast<void**>(_head);
            ::operator delete(_head);
            _head = next;
        }
    }
};
KeptColliderData& Kept() {
    static KeptColliderData kept;
    return kept;
}
}  // namespace

void* detail::ColliderData::operator new(std::size_t size) {
    // Only blocks of exactly this size are interchangeable; a derived type of another size goes to
    // the global heap.
    if (size == sizeof(ColliderData)) {
        KeptColliderData& kept = Kept();
        std::lock_guard<std::mutex> guard(kept._lock);
        if (void* p = kept._head) {
            kept._head = *static_cast<void**>(p);
            --kept._count;
            return p;
        }
    }
    return ::operator new(size);
}

void detail::ColliderData::operator delete(void* pointer, std::size_t size) {
    if (size == sizeof(ColliderData)) {
        KeptColliderData& kept = Kept();
        std::lock_guard<std::mutex> guard(kept._lock);
        // With 256 blocks already kept, the next one freed goes back to the heap.
        if (kept._count < kKeptColliderData) {
            *static_cast<void**>(pointer) = kept._head;
            kept._head = pointer;
            ++kept._count;
            return;
        }
    }
    ::operator delete(pointer);
}

Collider::Collider() : _data(std::make_unique<detail::ColliderData>()) {}

Collider::~Collider() = default;

void Collider::SetTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger)
        return;
    _isTrigger = isTrigger;
    MarkShapeDirty();
}

void Collider::MarkShapeDirty() {
    _data->_shapeDirty = true;
    // Unlike MarkShapeResized, this also has the attachment decided again, since a change between
    // solid and trigger can alter what the collider belongs to.
    _data->_needsAttach = true;
    if (GetServer())
        GetServer()->Data()._attachmentsDirty = true;
}

void Collider::MarkShapeResized() {
    _data->_shapeDirty = true;
    // A shape inside a body's compound alters the body too, so both the body and the world are
    // marked.
    if (_data->_inCompound && _data->_body) {
        detail::PhysicsAccess::Data(*_data->_body)._shapeDirty = true;
        if (GetServer())
            GetServer()->Data()._shapesDirty = true;
    }
}

void Collider::AppendBoxTriangles(const Vec3& half, std::vector<Vec3>& vertices,
                                  std::vector<int>& indices) const {
    const Transform& t = GetTransform();
    const int base = int(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of `i` choose the side in x, y and z: corner 5 (binary 101) is (+x, -y,
        // +z). `kFaces` depends on this numbering.
        const Vec3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                          i & 4 ? half.z : -half.z);
        vertices.push_back(t.TransformPoint(_center + corner));
    }
    // Two triangles per face, wound outwards.
    static const int kFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    for (int i : kFaces)
        indices.push_back(base + i);
}

PhysicsBody* Collider::AttachedBody() const {
    return _data->_body;
}

bool Collider::IsInWorld() const {
    return _data->_inWorld;
}

Vec3 Collider::ScaleAbs() const {
    return glm::abs(GetTransform().LossyScale());
}

Vec3 Collider::WorldCenter() const {
    const Transform& t = GetTransform();
    // Scale, then rotate, then move: centre (0, 1, 0) at scale 2, unrotated at (5, 0, 0), gives
    // (5, 2, 0).
    return t.Position() + t.Rotation() * (_center * t.LossyScale());
}

Vec3 Collider::ToShapeSpace(const Vec3& worldPoint) const {
    const Transform& t = GetTransform();
    // Undoes the offset and the rotation only; lengths in the result are still world lengths.
    return glm::inverse(t.Rotation()) * (worldPoint - WorldCenter());
}

PhysicsBody* RaycastHit::Body() const {
    return _collider ? _collider->AttachedBody() : nullptr;
}

}  // namespace hh
