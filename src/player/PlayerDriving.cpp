// The player at the wheel: getting in and out, the driving controls, refuelling.
#include <cmath>
#include <nlohmann/json.hpp>

#include "localization/LocalizationManager.h"
#include "platform/input/Input.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"
#include "player/PlayerAnimatorParams.h"
#include "player/PlayerControllerScript.h"
#include "presentation/CameraControllerScript.h"
#include "presentation/CanvasControllerScript.h"
#include "progress/ProgressKeys.h"

namespace hh {

namespace {
using namespace player_anim;
constexpr int kEnterClip = 0;
constexpr int kLeaveClip = 1;
constexpr int kFuelClip = 2;
// Above this speed the brake button brakes; at or below it, it reverses.
constexpr float kBrakeSpeed = 5;
// How far beside the vehicle a side must be clear, and where the player lands on it.
constexpr float kLeaveProbe = 5;
constexpr float kLeaveDistance = 3;

}  // namespace

void PlayerControllerScript::InteractWithAuto() {
    if (_health <= 0)
        return;
    FindMapVehicle();
    SwitchToVehicle(!_isEnter);
}

void PlayerControllerScript::LeaveVehicle() {
    if (_isEnter)
        SwitchToVehicle(false);
}

void PlayerControllerScript::SwitchToVehicle(bool driving) {
    VehicleController* vehicle = _vehicleController.Get();
    if (driving && !vehicle)
        return;  // nothing to get into: the press changes nothing
    const bool wasIn = _isEnter;
    _isEnter = driving;
    if (wasIn != driving) {
        const size_t clip = wasIn ? kLeaveClip : kEnterClip;
        if (SoundSource* audio = _audioSource.Get(); audio && clip < _clips.size())
            audio->PlayOneShot(_clips[clip]);
    }
    if (vehicle)
        vehicle->SetActive(driving);
    if (_isMeleeAttackEnabled)
        DisableMeleeAttack();  // a swing never carries on into the driver's seat
    if (!driving && vehicle) {
        PlaceBesideVehicle(*vehicle);
        vehicle->_inputVertical = 0;
    }
    if (PhysicsBody* rb = _rb.Get()) {
        rb->SetKinematic(driving);
        if (!driving)
            rb->SetVelocity(_vectorZero);
    }
    if (Object* root = GetObject().Parent())
        if (RagdollController* ragdoll = root->GetComponentInChildren<RagdollController>(true))
            ragdoll->SetEnabled(!driving);
    ShowCharacter(!driving);
    if (CapsuleCollider* capsule = GetObject().GetComponent<CapsuleCollider>())
        capsule->SetEnabled(!driving);
    if (SphereCollider* sphere = GetObject().GetComponent<SphereCollider>())
        sphere->SetEnabled(!driving);
    // The player's trigger is off while driving, so the contacts it counted are gone.
    _vehicleContacts = 0;
    SwitchDrivingHud(driving);
    _isInVehicle = driving;
    if (Object* camera = _cameraObject.Get())
        if (auto* follow = camera->GetComponent<CameraControllerScript>())
            follow->_target = driving ? &vehicle->GetObject() : &GetObject();
    if (InputSystem* input = GetEngine().Server<InputSystem>())
        input->SetDrivingKeys(driving);
}

void PlayerControllerScript::PlaceBesideVehicle(const VehicleController& vehicle) {
    const Transform& t = vehicle.GetTransform();
    const Vec3 p = t.Position();
    const Vec3 right = glm::normalize(t.Right());
    Vec3 spot = p + Vec3(0, kLeaveDistance, 0);  // both sides blocked: on the roof
    PhysicsWorld* physics = GetEngine().Server<PhysicsWorld>();
    RaycastHit hit;
    if (!physics || !physics->Raycast(p, right, kLeaveProbe, hit))
        spot = p + right * kLeaveDistance;
    else if (!physics->Raycast(p, -right, kLeaveProbe, hit))
        spot = p - right * kLeaveDistance;
    GetTransform().SetPosition(spot);
}

void PlayerControllerScript::ShowCharacter(bool shown) {
    Object& self = GetObject();
    if (!shown) {
        _hiddenBody = self.GetComponentInChildren<SkinnedMeshRenderer>();
        if (SkinnedMeshRenderer* body = _hiddenBody.Get())
            body->SetVisible(false);
        _meshScratch.clear();
        self.GetComponentsInChildren<MeshRenderer>(_meshScratch);
        _hiddenMeshes.clear();
        for (MeshRenderer* mesh : _meshScratch) {
            if (!mesh->Enabled())
                continue;
            mesh->SetEnabled(false);
            _hiddenMeshes.emplace_back(mesh);
        }
        return;
    }
    if (SkinnedMeshRenderer* body = _hiddenBody.Get())
        body->SetVisible(true);
    for (const Handle<MeshRenderer>& mesh : _hiddenMeshes)
        if (MeshRenderer* m = mesh.Get())
            m->SetEnabled(true);
    _hiddenMeshes.clear();
    _hiddenBody = nullptr;
}

void PlayerControllerScript::SwitchDrivingHud(bool driving) {
    // The canvas children shown while driving and hidden on foot, and the other way round.
    auto show = [](const SceneRef<>& ref, bool shown) {
        if (Object* child = ref.Get())
            child->SetActive(shown);
    };
    for (const SceneRef<>& ref : _drivingHud)
        show(ref, driving);
    show(_interactWithVehicleObject, driving);
    for (const SceneRef<>& ref : _onFootHud)
        show(ref, !driving);
    // The ammunition gauge belongs to firearms; a melee weapon keeps it hidden either way.
    if (WeaponId() != kMeleeWeapon)
        show(_ammoBars, !driving);
    if (driving)
        if (const VehicleController* vehicle = _vehicleController.Get())
            PushFuelGauge(*vehicle);
    // The same button gets the player out again; it says so. Without the table (a map opened
    // directly) the authored label stays.
    if (const LocalizationManager* texts = LocalizationManager::instance)
        if (Text* text = _interactLabel.Get())
            text->SetText(texts->GetLocalizedValue(driving ? "GetOut" : "Drive"));
}

void PlayerControllerScript::AutoController() {
    VehicleController* vehicle = _vehicleController.Get();
    if (!vehicle)
        return;
    const InputSystem* input = GetEngine().Server<InputSystem>();
    const bool throttle = input && input->GetButton("Fire1");
    const bool brake = input && input->GetButton("Fire2");
    vehicle->_inputHorizontal = _walkInput.x;
    vehicle->_inputVertical = throttle ? 1.0f : 0.0f;
    if (vehicle->Speed() > kBrakeSpeed) {
        vehicle->_inputHandbrake = brake ? vehicle->MaxBrakeTorque() : 0.0f;
    } else {
        vehicle->_inputHandbrake = 0;
        if (brake)
            vehicle->_inputVertical = -1;
    }
    GetTransform().SetPosition(vehicle->GetTransform().Position());
    PushFuelGauge(*vehicle);
}

void PlayerControllerScript::TakeFuel(float fuelPoints) {
    if (_health <= 0)
        return;
    FindMapVehicle();
    if (SoundSource* audio = _audioSource.Get(); audio && kFuelClip < _clips.size())
        audio->PlayOneShot(_clips[kFuelClip]);
    VehicleController* vehicle = _vehicleController.Get();
    if (!vehicle)
        return;
    vehicle->SetFuelAmount(vehicle->FuelAmount() + fuelPoints);
    PushFuelGauge(*vehicle);
}

void PlayerControllerScript::PushFuelGauge(const VehicleController& vehicle) const {
    CanvasControllerScript* canvas = CanvasControllerScript::Instance(GetEngine());
    if (!canvas)
        return;
    const float capacity = vehicle.FuelCapacity();
    canvas->SetFuelValue(capacity > 0 ? vehicle.FuelAmount() / capacity : 0.0f);
}

void PlayerControllerScript::OnTriggerEnter(Collider& other) {
    if (!other.GetObject().CompareTag("Vehicle"))
        return;
    if (++_vehicleContacts == 1)
        if (Object* button = _interactWithVehicleObject.Get())
            button->SetActive(true);
}

void PlayerControllerScript::OnTriggerExit(Collider& other) {
    if (!other.GetObject().CompareTag("Vehicle"))
        return;
    if (_vehicleContacts > 0)
        --_vehicleContacts;
    if (_vehicleContacts == 0)
        if (Object* button = _interactWithVehicleObject.Get())
            button->SetActive(false);
}

void PlayerControllerScript::FindMapVehicle() {
    // A map without a game manager (a test yard, the sandbox) still has its vehicle under
    // "Level/Car Origin"; the manager hands over the one it creates before this runs.
    if (_vehicleController)
        return;
    if (Object* origin = _carOrigin.Get())
        _vehicleController = origin->GetComponentInChildren<VehicleController>();
}

void PlayerControllerScript::AddDrivingReport() {
    GetEngine().Report().AddProvider(this, "vehicle", [this] {
        FindMapVehicle();
        const VehicleController* vehicle = _vehicleController.Get();
        if (!vehicle)
            return nlohmann::json{{"id", nullptr}, {"active", false}};
        const Vec3 p = vehicle->GetTransform().Position();
        // The map's vehicle is the one chosen in the garage.
        ProgressStore* store = GetEngine().Server<ProgressStore>();
        const int id = store ? store->Read(ProgressKeys::kUsedCarID) : 0;
        return nlohmann::json{{"id", id},
                              {"speed", vehicle->Speed()},
                              {"fuel", vehicle->FuelAmount()},
                              {"fuelCapacity", vehicle->FuelCapacity()},
                              {"enginePower", vehicle->_maxEnginePower},
                              {"active", vehicle->IsActive()},
                              {"position", {p.x, p.y, p.z}}};
    });
}

}  // namespace hh
