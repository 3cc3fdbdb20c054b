#pragma once

#include "platform/core/Core.h"
#include "platform/render/Render.h"

namespace hh {

// The map's orthographic camera: follows its target at a fixed offset and heading, and widens
// the view with the vehicle's speed while the player drives.
class CameraControllerScript : public Component {
public:
    static constexpr float kFootSize = 8;
    static constexpr float kMaxDrivingSize = 13;
    static constexpr float kZoomGain = 18;
    static constexpr float kDrivingZoomRate = 0.5f;
    static constexpr float kFootZoomRate = 3;

    Handle<Camera> _camera;
    Handle<Object> _target;
    Vec3 _offset{0, 0, 0};
    float _smooth = 5;
    Vec3 _previousTargetPos{0, 0, 0};

    static void DeclareFields(FieldTable<CameraControllerScript>& table);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

}  // namespace hh
