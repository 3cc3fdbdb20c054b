#pragma once

#include "platform/core/Core.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"

namespace hh {

// Runs the proving-ground scene that shows the world's moving parts together: a car driving
// off at full throttle, a body dropped as a ragdoll until it freezes, and a walker following a
// navigation path round the obstacles. Its report section says how each one ended.
class SandboxScript : public Component {
public:
    Handle<VehicleController> _vehicle;
    Handle<RagdollController> _ragdoll;
    Handle<PhysicsBody> _walker;
    Vec3 _walkerGoal{0, 0, 0};
    float _walkerSpeed = 3;
    float _fallDelay = 0.5f;

    static void DeclareFields(FieldTable<SandboxScript>& table);

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    Routine DropRagdoll();

    NavPath _path;
    int _nextCorner = 1;
    bool _reached = false;
};

}  // namespace hh
