#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/BulletData.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace hh {

Collider::Collider() : _data(std::make_unique<detail::ColliderData>()) {}

Collider::~Collider() {
    if (_physics)
        _physics->RemoveCollider(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Find(GetEngine()))
        world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (_physics)
        _physics->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (_physics)
        _physics->RemoveCollider(*this);
}

void Collider::SetTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger)
        return;
    _isTrigger = isTrigger;
    MarkShapeDirty();
}

void Collider::MarkShapeDirty() {
    _data->_shapeDirty = true;
    _data->_needsAttach = true;
    if (_physics)
        _physics->Data()._attachmentsDirty = true;
}

void Collider::MarkShapeResized() {
    _data->_shapeDirty = true;
    if (_data->_inCompound && _data->_body)
        detail::PhysicsAccess::Data(*_data->_body)._shapeDirty = true;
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
    return t.Position() + t.Rotation() * (_center * t.LossyScale());
}

Vec3 Collider::ToShapeSpace(const Vec3& worldPoint) const {
    const Transform& t = GetTransform();
    return glm::inverse(t.Rotation()) * (worldPoint - WorldCenter());
}

PhysicsBody* RaycastHit::Body() const {
    return _collider ? _collider->AttachedBody() : nullptr;
}

}  // namespace hh
