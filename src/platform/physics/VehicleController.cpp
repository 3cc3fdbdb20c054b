/*
 * Runs a four-wheeled vehicle on top of Bullet's ray-cast vehicle, using the rigid body of the
 * same object as chassis. PreStep builds the vehicle when there is none, turns the stored input
 * into engine force, brake and steering, and lets Bullet cast the wheel rays and push the chassis;
 * PostStep then copies the wheel poses to the visuals. The built vehicle belongs to one body and
 * is dropped when that body or the world goes away, so the next PreStep can build a new one.
 * Wheels keep one order throughout: front left, front right, rear left, rear right.
 */
#include "platform/physics/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/physics/BulletData.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace hh {

using detail::FromBt;
using detail::PhysicsAccess;
using detail::ToBt;

namespace detail {

// Wheel rays see solid colliders only, never the vehicle's own body or a trigger.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject* self)
        : _world(world), _self(self) {}

    // Returns the body hit, or null for a miss, which leaves the wheel hanging in the air.
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* _self;
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject* self)
                : ClosestRayResultCallback(a, b), _self(self) {}
            // Replaces Bullet's own group and mask test, so these checks alone decide what a wheel
            // can stand on.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                if (proxy->m_collisionFilterGroup == kGroupTrigger)
                    return false;
                const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (object == _self)
                    return false;
                // Wheels ride over the ground and heavy things; lighter bodies (characters,
                // crates) meet the chassis instead of lifting the car onto them.
                const btRigidBody* body = btRigidBody::upcast(object);
                // Inverse masses compare the other way round. For a chassis of 1000 (0.001), a
                // crate of 50 (0.02) is skipped and a truck of 2000 (0.0005) carries the wheel.
                // Zero means a body that forces do not move, which always counts as ground.
                const btRigidBody* self = btRigidBody::upcast(_self);
                return !body || body->getInvMass() == 0 || self->getInvMass() == 0 ||
                       body->getInvMass() <= self->getInvMass();
            }
        } callback(from, to, _self);
        _world.rayTest(from, to, callback);
        if (!callback.hasHit())
            return nullptr;
        // Only the closest hit is looked at: if it cannot carry a wheel the cast is a miss, even
        // with ground behind it.
        const btRigidBody* body = btRigidBody::upcast(callback.m_collisionObject);
        if (!body || !body->hasContactResponse())
            return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }

private:
    btDynamicsWorld& _world;
    const btCollisionObject* _self;
};

// Members are destroyed in reverse order, so the vehicle goes before the raycaster it points to.
struct VehicleData {
    btRaycastVehicle::btVehicleTuning _tuning;
    std::unique_ptr<WheelRaycaster> _raycaster;
    std::unique_ptr<btRaycastVehicle> _vehicle;
    // The body the vehicle was built on, kept to notice when the object has a different one.
    PhysicsBody* _body = nullptr;
    int _wheelsOnGround = 0;
};

}  // namespace detail

VehicleController::VehicleController() : _data(std::make_unique<detail::VehicleData>()) {}

// Defined here because deleting the data needs the full VehicleData type, which the header only
// declares.
VehicleController::~VehicleController() = default;

void VehicleController::OnDisable() {
    // A disabled vehicle on an active object keeps its wheels and brakes; only leaving the
    // scene takes it out.
    if (GetObject().ActiveInHierarchy() && !GetObject().IsDestroyed())
        return;
    LeaveServer();
}

void VehicleController::OnRemovedFromWorld() {
    _data->_vehicle.reset();
    _data->_raycaster.reset();
    _data->_body = nullptr;
}

// Bodies other than the chassis are ignored. PreStep also calls this with the old body to force a
// rebuild.
void VehicleController::OnBodyRemoved(PhysicsBody& body) {
    if (_data->_body != &body)
        return;
    _data->_vehicle.reset();
    _data->_raycaster.reset();
    _data->_body = nullptr;
}

// Values are stored as given and stay in force until the next call; PreStep clamps them.
void VehicleController::SetInput(float horizontal, float vertical, float handbrake) {
    _inputHorizontal = horizontal;
    _inputVertical = vertical;
    _inputHandbrake = handbrake;
}

void VehicleController::SetFuelAmount(float amount) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow: a capacity of -5 gives 0.
    _fuelAmount = std::clamp(amount, 0.0f, std::max(0.0f, _fuelCapacity));
}

PhysicsBody* VehicleController::Body() const {
    return GetObject().GetComponent<PhysicsBody>();
}

float VehicleController::Speed() const {
    const PhysicsBody* body = Body();
    if (!body)
        return 0;
    return std::abs(glm::dot(body->Velocity(), GetTransform().Forward()));
}

// The count dates from the last PreStep and is not reset when the vehicle is dropped, hence the
// check for a vehicle first.
bool VehicleController::WheelsOnGround() const {
    return _data->_vehicle && _data->_wheelsOnGround == 4;
}

// Fails before changing anything when the body or the world is not ready, so PreStep can try again
// at the next step. Suspension, grip and wheel size are copied into Bullet here; later changes to
// those fields reach its wheels only at a rebuild.
bool VehicleController::Build() {
    PhysicsBody* body = Body();
    if (!body || !body->IsInWorld() || !GetServer())
        return false;
    detail::BodyData& bd = PhysicsAccess::Data(*body);
    btRigidBody* chassis = bd._rigid.get();
    auto& world = GetServer()->Data().World();
    _data->_raycaster = std::make_unique<detail::WheelRaycaster>(world, chassis);
    _data->_tuning.m_suspensionStiffness = _suspensionStiffness;
    _data->_tuning.m_suspensionCompression = 4.4f;
    _data->_tuning.m_suspensionDamping = 2.3f;
    _data->_tuning.m_frictionSlip = _frictionSlip;
    // This setting is in centimetres, so the factor 150 allows a travel of 1.5 rest lengths: 0.3
    // gives 45.
    _data->_tuning.m_maxSuspensionTravelCm = _suspensionRestLength * 150;
    _data->_vehicle =
        std::make_unique<btRaycastVehicle>(_data->_tuning, chassis, _data->_raycaster.get());
    // Right, up and forward are the x, y and z axes.
    _data->_vehicle->setCoordinateSystem(0, 1, 2);
    _data->_body = body;

    const Handle<Object>* wheels[4] = {&_wheelFrontLeft, &_wheelFrontRight, &_wheelRearLeft,
                                       &_wheelRearRight};
    const Vec3 fallback[4] = {
        {-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    const Transform& t = GetTransform();
    const Vec3 scale = t.LossyScale();
    for (int i = 0; i < 4; ++i) {
        Vec3 centre = fallback[i] * scale;
        // The offset is turned into the vehicle's frame but stays in world units, like the scaled
        // fallback, since Bullet's chassis frame carries no scale.
        if (Object* wheel = wheels[i]->Get())
            centre = glm::inverse(t.Rotation()) * (wheel->GetTransform().Position() - t.Position());
        // Bullet's wheel frame hangs off the chassis' centre of mass.
        const Vec3 connection = centre + Vec3(0, _suspensionRestLength, 0) - bd._centerOfMass;
        // The ray starts one rest length above the wheel centre and points down. With a centre at
        // height 0, a rest length of 0.3 and a centre of mass at -0.2, it starts at 0.5. The first
        // two wheels are marked as front wheels.
        btWheelInfo& info =
            _data->_vehicle->addWheel(ToBt(connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                      _suspensionRestLength, _wheelRadius, _data->_tuning, i < 2);
        // Shortens the lever by which side grip rolls the chassis, so hard turns tip it less.
        info.m_rollInfluence = 0.1f;
    }
    return true;
}

void VehicleController::PreStep(float dt) {
    if (!GetObject().ActiveInHierarchy())
        return;
    PhysicsBody* body = Body();
    if (!body || !body->IsInWorld())
        return;
    // The object's body was replaced: drop the old vehicle and let the next check build one on the
    // new body.
    if (_data->_vehicle && _data->_body != body)
        OnBodyRemoved(*_data->_body);
    if (!_data->_vehicle && !Build())
        return;
    btRaycastVehicle& vehicle = *_data->_vehicle;
    btRigidBody& chassis = *PhysicsAccess::Data(*body)._rigid;

    const bool takesInput = Enabled() && _isActive;
    float steer = takesInput ? std::clamp(_inputHorizontal, -1.0f, 1.0f) : 0.0f;
    float throttle = takesInput ? std::clamp(_inputVertical, -1.0f, 1.0f) : 0.0f;
    // Without input the full brake torque applies, which keeps a parked vehicle in place.
    const float handbrake =
        takesInput ? std::clamp(_inputHandbrake, 0.0f, _maxBrakeTorque) : _maxBrakeTorque;
    // Fuel burns before the tank is checked, so the step that empties it already has no drive.
    // Half throttle at 1 per second and a step of 0.02 burns 0.01.
    if (throttle != 0 && _fuelAmount > 0)
        _fuelAmount = std::max(0.0f, _fuelAmount - _fuelPerSecond * std::abs(throttle) * dt);
    if (_fuelAmount <= 0)
        throttle = 0;

    const Vec3 forward = GetTransform().Forward();
    const Vec3 velocity = FromBt(chassis.getLinearVelocity());
    const float forwardSpeed = glm::dot(velocity, forward);
    const float mass = body->_mass;
    // Constant power: force = power / speed, capped at low speed.
    const float launch = std::max(_launchSpeed, 0.5f);
    // Power 90000 gives a force of 3000 at speed 30, and 30000 at standstill with a launch speed
    // of 3. The floor of 0.5 on the launch speed prevents a division by zero. Any handbrake cuts
    // the engine.
    const float engineForce =
        handbrake > 0 ? 0.0f
                      : throttle * _maxEnginePower / std::max(std::abs(forwardSpeed), launch);
    _engineLoad = handbrake > 0 ? 0.0f : std::abs(throttle);
    // Rolling resistance while coasting, so a released throttle slows the vehicle down.
    const float coastBrake = mass * 1.0f * dt / 4;
    // Bullet takes the brake as an impulse: torque over radius is a force, times the step. 2500 /
    // 0.4 * 0.02 gives 125 per wheel. Coasting takes about 1 unit of speed per second, shared by
    // four wheels.
    const float brakeImpulse = handbrake > 0 ? handbrake / _wheelRadius * dt : coastBrake;
    for (int i = 0; i < 4; ++i) {
        vehicle.applyEngineForce(engineForce / 4, i);
        vehicle.setBrake(engineForce != 0 ? 0 : brakeImpulse, i);
    }
    // Only wheels 0 and 1, the front pair, are steered.
    const float steerRadians = steer * _maxSteerAngle * math::kDeg2Rad;
    vehicle.setSteeringValue(steerRadians, 0);
    vehicle.setSteeringValue(steerRadians, 1);

    // Air and ground drag along the direction of travel.
    const Vec3 horizontal(velocity.x, 0, velocity.z);
    // The mass in the impulse cancels out, so drag slows light and heavy vehicles alike: at speed
    // 20 a step of 0.02 takes 0.038. Vertical speed is left out so that falling is not damped.
    chassis.applyCentralImpulse(ToBt(-horizontal * (mass * _dragCoefficient * dt)));
    // A sleeping chassis would ignore the wheels. Without input and below a speed of 0.1 it is
    // left alone, so a parked vehicle can fall asleep.
    if (takesInput || glm::dot(velocity, velocity) > 0.01f)
        chassis.activate(true);
    // Build does not register the vehicle with the world, so this call is what casts the rays and
    // applies the forces. It must follow the setters above to use this step's values.
    vehicle.updateAction(&GetServer()->Data().World(), dt);
    // Read now: placing the wheel visuals after the step clears the contact flags.
    _data->_wheelsOnGround = 0;
    for (int i = 0; i < vehicle.getNumWheels(); ++i)
        if (vehicle.getWheelInfo(i).m_raycastInfo.m_isInContact)
            ++_data->_wheelsOnGround;
}

void VehicleController::PostStep(float) {
    if (!_data->_vehicle)
        return;
    const Handle<Object>* wheels[4] = {&_wheelFrontLeft, &_wheelFrontRight, &_wheelRearLeft,
                                       &_wheelRearRight};
    for (int i = 0; i < 4; ++i) {
        Object* wheel = wheels[i]->Get();
        if (!wheel)
            continue;
        // True asks for the chassis pose from its motion state, so the wheels line up with the
        // body as it is shown rather than with the raw simulation pose.
        _data->_vehicle->updateWheelTransform(i, true);
        const btTransform& pose = _data->_vehicle->getWheelInfo(i).m_worldTransform;
        wheel->GetTransform().SetPositionAndRotation(FromBt(pose.getOrigin()),
                                                     glm::normalize(FromBt(pose.getRotation())));
    }
}

void VehicleController::DeclareFields(FieldTable<VehicleController>& table) {
    // The input values and engine load are not declared: they are set while running.
    table.Field("_isActive", &VehicleController::_isActive)
        .Field("_maxBrakeTorque", &VehicleController::_maxBrakeTorque)
        .Field("_maxEnginePower", &VehicleController::_maxEnginePower)
        .Field("_fuelCapacity", &VehicleController::_fuelCapacity)
        .Field("_fuelAmount", &VehicleController::_fuelAmount)
        .Field("_fuelPerSecond", &VehicleController::_fuelPerSecond)
        .Field("_maxSteerAngle", &VehicleController::_maxSteerAngle)
        .Field("_launchSpeed", &VehicleController::_launchSpeed)
        .Field("_dragCoefficient", &VehicleController::_dragCoefficient)
        .Field("_wheelRadius", &VehicleController::_wheelRadius)
        .Field("_suspensionRestLength", &VehicleController::_suspensionRestLength)
        .Field("_suspensionStiffness", &VehicleController::_suspensionStiffness)
        .Field("_frictionSlip", &VehicleController::_frictionSlip)
        .Field("_wheelFrontLeft", &VehicleController::_wheelFrontLeft)
        .Field("_wheelFrontRight", &VehicleController::_wheelFrontRight)
        .Field("_wheelRearLeft", &VehicleController::_wheelRearLeft)
        .Field("_wheelRearRight", &VehicleController::_wheelRearRight);
}

}  // namespace hh
