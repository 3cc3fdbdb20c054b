/*
 * Copies the live virtual camera's pose and field of view onto the main camera, mixed with a saved
 * start while a blend runs. A change of live camera is handled first, because the start is read
 * from the main camera before its pose is overwritten. The target is read afresh on each update,
 * so a moving one is followed during the blend.
 */
#include "platform/render/CameraDirector.h"

#include "platform/render/Camera.h"

namespace hh {

void CameraDirector::Reset() {
    _live = nullptr;
    _hadLive = false;
    _blending = false;
}

void CameraDirector::Update(Engine& engine, Camera* main, float realDt) {
    VirtualCamera* live = VirtualCamera::Live(engine);
    if (live != _live.Get() || (live && !_hadLive)) {
        // With no live camera before it, as after Reset, the new one is cut to at once.
        if (main && live && _hadLive && main->_blendSeconds > 0) {
            const Transform& t = main->GetTransform();
            _fromPosition = t.Position();
            _fromRotation = t.Rotation();
            _fromFov = main->_fieldOfView;
            _blending = true;
            _blendTime = 0;
            _blendDuration = main->_blendSeconds;
        } else {
            _blending = false;
        }
        _live = live;
        _hadLive = live != nullptr;
    }
    if (!live || !main)
        return;
    const Transform& target = live->GetTransform();
    Vec3 position = target.Position();
    Quat rotation = target.Rotation();
    float fov = live->_fieldOfView;
    if (_blending) {
        _blendTime += realDt;
        if (_blendTime >= _blendDuration) {
            _blending = false;
        } else {
            const float x = _blendTime / _blendDuration;
            // Smoothstep: 0.5 s into a 2 s blend, x is 0.25 and s about 0.16.
            const float s = x * x * (3 - 2 * x);
            position = glm::mix(_fromPosition, position, s);
            rotation = glm::slerp(_fromRotation, rotation, s);
            fov = _fromFov + (fov - _fromFov) * s;
        }
    }
    main->GetTransform().SetPositionAndRotation(position, rotation);
    main->_fieldOfView = fov;
}

}  // namespace hh
