#pragma once

#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

namespace hh::test {

// An engine with a physics world and helpers to build small scenes and run frames.
struct PhysicsScene {
    Engine _engine;
    PhysicsWorld _physics{_engine};

    World& GetWorld() { return _engine.GetWorld(); }

    Object* Make(const std::string& name, const Vec3& position, Object* parent = nullptr) {
        Object* o = GetWorld().CreateObject(name, parent);
        o->GetTransform().SetPosition(position);
        return o;
    }
    template <class T>
    T* With(Object* o) {
        return o->AddComponent<T>();
    }
    Object* Ground(float size = 200) {
        Object* ground = Make("Ground", Vec3(0, 0, 0));
        auto* mesh = With<MeshCollider>(ground);
        mesh->_primitive = MeshCollider::Primitive::Plane;
        mesh->_size = Vec3(size, 0, size);
        return ground;
    }
    // Runs frames of one fixed step each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            _engine.Frame(Time::kFixedDeltaTime);
    }
    void Seconds(float seconds) { Steps(int(seconds / Time::kFixedDeltaTime + 0.5f)); }
};

// Writes down every trigger report its object receives, as "enter Name" / "exit Name".
class ContactRecorder : public Component {
public:
    std::vector<std::string> _events;
    void OnTriggerEnter(Collider& other) override {
        _events.push_back("enter " + other.GetObject().Name());
    }
    void OnTriggerExit(Collider& other) override {
        _events.push_back("exit " + other.GetObject().Name());
    }
};

}  // namespace hh::test
