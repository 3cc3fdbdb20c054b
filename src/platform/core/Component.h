#pragma once

#include <string_view>

#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hh {

class Collider;
class Engine;
class ComponentType;

// Base of every behaviour attached to a scene object. The engine calls the hooks in the frame
// order of the engine loop: Awake once when the object is first active, OnEnable on every
// activation, Start before the first Update, OnDisable on deactivation, OnDestroy at the end.
class Component {
public:
    using HandleBase = Component;

    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& GetObject() const { return *_object; }
    Transform& GetTransform() const { return _object->GetTransform(); }
    World& GetWorld() const { return _object->GetWorld(); }
    Engine& GetEngine() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _enabled && _object && _object->ActiveInHierarchy(); }

    // Timed routines owned by this component; deactivating the object stops them.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    HandleRegistry::Id RegistryId() const { return _id; }
    // The registered type (name and field table); null for a type that was never registered.
    const ComponentType* Type() const { return _type; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The per-frame hooks. Left as they are here, a hook runs once for a component, marks
    // itself idle, and is not called for that component again: a horde's meshes and colliders
    // have none of the three, and a frame no longer visits each of them three times to learn so.
    virtual void Update() { _idleHooks |= 1u << kUpdateHook; }
    virtual void FixedUpdate() { _idleHooks |= 1u << kFixedUpdateHook; }
    virtual void LateUpdate() { _idleHooks |= 1u << kLateUpdateHook; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Trigger contacts, reported to the components of both objects after a physics step.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

private:
    friend class World;
    friend class Object;
    friend class ComponentType;
    friend class RoutineScheduler;

    enum FrameHook { kFixedUpdateHook, kUpdateHook, kLateUpdateHook, kFrameHooks };

    Object* _object = nullptr;
    const ComponentType* _type = nullptr;
    HandleRegistry::Id _id;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _destroyed = false;
    uint8_t _idleHooks = 0;  // a bit (1 << hook) for each frame hook found to do nothing
    int _hookIndex[kFrameHooks] = {-1, -1, -1};  // its slot in the world's list for each hook
    int _routineCount = 0;  // running routines it owns, so a switch-off without any is free
};

}  // namespace hh
