#include "platform/physics/CollisionPainter.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace hh {

CollisionPainter::CollisionPainter() = default;

CollisionPainter::~CollisionPainter() {
    if (_physics)
        _physics->RemovePainter(*this);
}

void CollisionPainter::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Find(GetEngine()))
        world->AddPainter(*this);
}

void CollisionPainter::OnDisable() {
    if (_physics)
        _physics->RemovePainter(*this);
}

void CollisionPainter::OnDestroy() {
    if (_physics)
        _physics->RemovePainter(*this);
}

void CollisionPainter::DeclareFields(FieldTable<CollisionPainter>& table) {
    table.Field("_size", &CollisionPainter::_size)
        .Field("_minInterval", &CollisionPainter::_minInterval)
        .Field("_minSpeed", &CollisionPainter::_minSpeed);
}

}  // namespace hh
