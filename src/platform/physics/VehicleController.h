#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/ServerMember.h"
#include "platform/physics/PhysicsWorld.h"

namespace hh {

class PhysicsWorld;
class PhysicsBody;
namespace detail {
struct VehicleData;
}

// A four-wheeled vehicle driven by ray-cast wheels on the physics body of its own object. Only
// an active vehicle takes input; an inactive or disabled one ignores its input and holds its
// brakes. The engine delivers constant power (strong pull at low speed, less near the top),
// fuel burns with the throttle and an empty tank gives no drive.
class VehicleController : public ServerMember<VehicleController, PhysicsWorld> {
public:
    VehicleController();
    ~VehicleController() override;

    bool _isActive = false;
    float _inputHorizontal = 0;  // steering, -1 (left) .. 1 (right)
    float _inputVertical = 0;    // throttle, -1 (reverse) .. 1 (forward)
    float _inputHandbrake = 0;   // brake torque, 0 .. `_maxBrakeTorque`

    float _maxBrakeTorque = 2500;   // per wheel
    float _maxEnginePower = 90000;  // mass x units^2 / s^3
    float _fuelCapacity = 100;
    float _fuelAmount = 100;
    float _fuelPerSecond = 1;   // at full throttle
    float _maxSteerAngle = 30;  // degrees
    // Below this speed the engine pulls as it does at this speed, so a launch is bounded by
    // grip rather than by an endless force at standstill; a lower value launches harder.
    float _launchSpeed = 3;
    // Speed lost per second per unit of speed; with the default power and a 1000 mass body this
    // sets a top speed of about 30.
    float _dragCoefficient = 0.095f;
    float _wheelRadius = 0.4f;
    float _suspensionRestLength = 0.3f;
    float _suspensionStiffness = 40;
    float _frictionSlip = 3;
    // Wheel visuals (child objects); their authored places are the wheel centres at rest.
    Handle<Object> _wheelFrontLeft;
    Handle<Object> _wheelFrontRight;
    Handle<Object> _wheelRearLeft;
    Handle<Object> _wheelRearRight;

    void SetActive(bool active) { _isActive = active; }
    bool IsActive() const { return _isActive; }
    void SetInput(float horizontal, float vertical, float handbrake);
    float MaxBrakeTorque() const { return _maxBrakeTorque; }
    float FuelCapacity() const { return _fuelCapacity; }
    float FuelAmount() const { return _fuelAmount; }
    void SetFuelAmount(float amount);
    // The size of the velocity along the vehicle's forward axis; reversing counts too.
    float Speed() const;
    // Share of the engine's power in use, 0 .. 1 (for the engine sound).
    float EngineLoad() const { return _engineLoad; }
    bool WheelsOnGround() const;
    PhysicsBody* Body() const;

    static void DeclareFields(FieldTable<VehicleController>& table);

protected:
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void PreStep(float dt);
    void PostStep(float dt);
    void OnBodyRemoved(PhysicsBody& body);
    void OnRemovedFromWorld();
    bool Build();
    std::unique_ptr<detail::VehicleData> _data;
    float _engineLoad = 0;
};

}  // namespace hh
