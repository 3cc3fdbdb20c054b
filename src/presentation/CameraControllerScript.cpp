/*
 * Moves the camera a fraction of the way toward its target plus an offset in each late update, and
 * eases the orthographic size the same way. PlayerControllerScript swaps the target between the
 * player and the vehicle, and the target's tag picks the zoom rule. The report provider set up in
 * Start captures this component, so OnDestroy has to remove it.
 */
#include "presentation/CameraControllerScript.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/ComponentType.h"

namespace hh {

void CameraControllerScript::DeclareFields(FieldTable<CameraControllerScript>& table) {
    table.Field("_target", &CameraControllerScript::_target)
        .Field("_offset", &CameraControllerScript::_offset)
        .Field("_smooth", &CameraControllerScript::_smooth);
}

void CameraControllerScript::Start() {
    _camera = GetObject().GetComponent<Camera>();
    GetEngine().Report().AddProvider(this, "camera", [this] {
        const Vec3 p = GetTransform().Position();
        Camera* camera = _camera.Get();
        return nlohmann::json{{"position", {p.x, p.y, p.z}},
                              {"size", camera ? camera->OrthographicSize() : 0.0f}};
    });
}

void CameraControllerScript::OnDestroy() {
    GetEngine().Report().RemoveProviders(this);
}

void CameraControllerScript::LateUpdate() {
    Object* target = _target.Get();
    if (!target)
        return;
    const float dt = GetEngine().GetTime().DeltaTime();
    const Vec3 targetPos = target->GetTransform().Position();

    Transform& transform = GetTransform();
    // A 0.02 second frame with a smoothing of 5 covers 0.1 of the remaining distance; the clamp
    // keeps a long frame from overshooting.
    const float follow = std::clamp(dt * _smooth, 0.0f, 1.0f);
    transform.SetPosition(glm::mix(transform.Position(), targetPos + _offset, follow));

    // Driving widens the view with the distance covered this frame, not per second.
    float wanted = kFootSize;
    float rate = kFootZoomRate * dt;
    if (!target->CompareTag("Player")) {
        const float moved = glm::distance(targetPos, _previousTargetPos);
        // Moving 0.5 units in a frame asks for size 18 * 0.5 = 9; below about 0.44 units it stays
        // 8, above about 0.72 it stays 13.
        wanted = std::clamp(kZoomGain * moved, kFootSize, kMaxDrivingSize);
        rate = kDrivingZoomRate * dt;
    }
    if (Camera* camera = _camera.Get()) {
        const float size = camera->OrthographicSize();
        camera->SetOrthographicSize(size + (wanted - size) * std::clamp(rate, 0.0f, 1.0f));
    }
    _previousTargetPos = targetPos;
}

}  // namespace hh
