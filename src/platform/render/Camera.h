#pragma once

#include "platform/core/Component.h"
#include "platform/core/EnabledList.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/Math.h"
#include "platform/core/ServerMember.h"

namespace hh {

class Engine;

// A view into the scene, looking along its object's +z with +y up. The main camera (tagged
// "MainCamera", else the first enabled one) is what the renderer draws; while virtual cameras
// are live it is placed on the live one, blending over `_blendSeconds` when that changes.
class Camera : public ServerMember<Camera, EnabledList<Camera>> {
public:
    bool _orthographic = false;
    float _orthographicSize = 5;  // half the view's height in world units
    float _fieldOfView = 60;      // vertical, degrees
    float _nearClip = 0.3f;
    float _farClip = 300;
    float _blendSeconds = 2;
    Color _backgroundColor{0.92f, 0.62f, 0.45f, 1};

    static void DeclareFields(FieldTable<Camera>& t);

    static Camera* Main(Engine& engine);

    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // The ray from the camera through a window pixel (origin top left, y down).
    Ray ScreenPointToRay(Vec2 pixel, Vec2 screenSize) const;
    // Window pixel of a world point; z is the distance in front of the camera (negative
    // behind it).
    Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const;
    // The window-pixel rect covered by a box (`center` and `size` in the local space of
    // `transform`); false when any corner lies behind the camera.
    bool ScreenRectOfBox(const Transform& transform, const Vec3& center, const Vec3& size,
                         Vec2 screenSize, Vec2& min, Vec2& max) const;
};

}  // namespace hh
