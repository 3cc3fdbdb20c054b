#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/render/VirtualCamera.h"

namespace hh {

class Camera;
class Engine;

// Places the main camera on the live virtual camera. When the live one changes, the camera
// travels from wherever it stands (even mid-blend) to the new one over the main camera's
// blend time, eased in and out, in real time so a paused game still blends.
class CameraDirector {
public:
    void Update(Engine& engine, Camera* main, float realDt);
    void Reset();
    VirtualCamera* Live() const { return _live.Get(); }
    bool Blending() const { return _blending; }

private:
    Handle<VirtualCamera> _live;
    bool _hadLive = false;
    bool _blending = false;
    float _blendTime = 0;
    float _blendDuration = 1;
    Vec3 _fromPosition{0, 0, 0};
    Quat _fromRotation{1, 0, 0, 0};
    float _fromFov = 60;
};

}  // namespace hh
