/*
 * Lists the mark size and the two painting limits as named fields; the next paint time and the
 * count stay out, as run-time state open to PhysicsWorld.
 */
#include "platform/physics/CollisionPainter.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace hh {

CollisionPainter::CollisionPainter() = default;

CollisionPainter::~CollisionPainter() = default;

void CollisionPainter::DeclareFields(FieldTable<CollisionPainter>& table) {
    table.Field("_size", &CollisionPainter::_size)
        .Field("_minInterval", &CollisionPainter::_minInterval)
        .Field("_minSpeed", &CollisionPainter::_minSpeed);
}

}  // namespace hh
