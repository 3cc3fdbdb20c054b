/*
 * Ties a component to its world and engine through the object that holds it, so GetEngine and the
 * routine calls need _object to be set.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace hh {

Component::Component() = default;

Component::~Component() {
    HandleRegistry::Unregister(_id);
}

Engine& Component::GetEngine() const {
    return _object->GetWorld().GetEngine();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    // Set before the world is told, so that a hook such as SoundSource's OnEnable, which may call
    // Play, already finds IsActiveAndEnabled true.
    _enabled = enabled;
    if (!_object || !_object->ActiveInHierarchy() || !_awoken)
        return;
    if (enabled)
        GetWorld().EnableComponent(*this);
    else
        GetWorld().DisableComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetEngine().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
    GetEngine().Routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() {
    GetEngine().Routines().StopAllOf(this);
}

}  // namespace hh
