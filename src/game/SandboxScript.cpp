/*
 * Sets a vehicle driving, plans a walker's path and starts a ragdoll's timer, then steers the
 * walker from corner to corner at each physics step. The path, the next corner and the reached
 * flag carry the walker's progress between steps, and the report provider reads the path and the
 * flag whenever it is asked. Each actor is optional: an empty handle skips its part and the report
 * entries read from it.
 */
#include "game/SandboxScript.h"

#include <nlohmann/json.hpp>

#include "platform/core/ComponentType.h"

namespace hh {

namespace {
constexpr float kCornerReach = 0.3f;
}

void SandboxScript::DeclareFields(FieldTable<SandboxScript>& table) {
    table.Field("_vehicle", &SandboxScript::_vehicle)
        .Field("_ragdoll", &SandboxScript::_ragdoll)
        .Field("_walker", &SandboxScript::_walker)
        .Field("_walkerGoal", &SandboxScript::_walkerGoal)
        .Field("_walkerSpeed", &SandboxScript::_walkerSpeed)
        .Field("_fallDelay", &SandboxScript::_fallDelay);
}

void SandboxScript::Start() {
    if (VehicleController* vehicle = _vehicle.Get()) {
        vehicle->SetActive(true);
        vehicle->SetInput(0, 1, 0);
    }
    // Planned once, from where the walker stands now; a goal changed later is not followed.
    if (PhysicsBody* walker = _walker.Get())
        CalculateNavPath(GetEngine(), walker->Position(), _walkerGoal, _path);
    StartRoutine(DropRagdoll());

    GetEngine().Report().AddProvider(this, "sandbox", [this] {
        nlohmann::json corners = nlohmann::json::array();
        for (const Vec3& c : _path.Corners())
            corners.push_back({c.x, c.y, c.z});
        nlohmann::json report{{"pathCorners", corners},
                              {"pathFound", _path.Found()},
                              {"walkerReachedGoal", _reached}};
        if (const VehicleController* vehicle = _vehicle.Get()) {
            report["vehicleSpeed"] = vehicle->Speed();
            report["vehicleFuel"] = vehicle->FuelAmount();
        }
        if (RagdollController* ragdoll = _ragdoll.Get())
            report["ragdollFrozen"] = ragdoll->IsFrozen();
        if (const PhysicsBody* walker = _walker.Get()) {
            const Vec3 p = walker->Position();
            report["walkerPosition"] = {p.x, p.y, p.z};
        }
        return report;
    });
}

void SandboxScript::OnDestroy() {
    // The provider's lambda holds `this`, so it has to go before the component does.
    GetEngine().Report().RemoveProviders(this);
}

Routine SandboxScript::DropRagdoll() {
    co_await WaitForSeconds{_fallDelay};
    if (RagdollController* ragdoll = _ragdoll.Get())
        ragdoll->SetState(RagdollState::Frozen);
}

void SandboxScript::FixedUpdate() {
    PhysicsBody* walker = _walker.Get();
    if (!walker || _reached || !_path.Found())
        return;
    const Vec3 at = walker->Position();
    // A loop, so corners lying close together can be passed in a single step.
    while (_nextCorner < _path.CornerCount()) {
        Vec3 to = _path.Corner(_nextCorner) - at;
        // Height is ignored, otherwise a corner on the ground might never come within reach of the
        // body's centre.
        to.y = 0;
        if (glm::length(to) > kCornerReach) {
            // The reach test above rules out a zero length here. An offset of (3, 4) at speed 3
            // gives (1.8, 2.4).
            const Vec3 v = glm::normalize(to) * _walkerSpeed;
            // The vertical speed is kept, so falling is left to the physics.
            walker->SetVelocity({v.x, walker->Velocity().y, v.z});
            return;
        }
        ++_nextCorner;
    }
    // All corners are passed: the walker stops sideways, and later steps return early.
    _reached = true;
    walker->SetVelocity({0, walker->Velocity().y, 0});
}

}  // namespace hh
