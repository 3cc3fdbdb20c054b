/*
 * Chooses the camera to view through and converts between world space and window pixels. The view
 * comes from the object's position and rotation and the projection from the lens fields, both
 * worked out on every call, so a changed field takes effect at once. World points pass through
 * both matrices to a pixel, and a box is projected corner by corner. The way back builds its ray
 * from the object's axes instead of inverting those matrices, so a change to the projection has to
 * be made in both places.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"

namespace hh {

void Camera::DeclareFields(FieldTable<Camera>& t) {
    t.Field("_orthographic", &Camera::_orthographic)
        .Field("_orthographicSize", &Camera::_orthographicSize)
        .Field("_fieldOfView", &Camera::_fieldOfView)
        .Field("_nearClip", &Camera::_nearClip)
        .Field("_farClip", &Camera::_farClip)
        .Field("_blendSeconds", &Camera::_blendSeconds)
        .Field("_backgroundColor", &Camera::_backgroundColor);
}

// A tagged camera wins wherever it stands in the list; the first enabled one is only the fallback,
// and with none enabled the result is null.
Camera* Camera::Main(Engine& engine) {
    Camera* first = nullptr;
    for (Camera* c : engine.Enabled<Camera>()) {
        if (c->GetObject().CompareTag("MainCamera"))
            return c;
        if (!first)
            first = c;
    }
    return first;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The object's scale is left out, so scaling it does not stretch the picture.
    const Mat4 world = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    if (_orthographic) {
        const float h = _orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, _nearClip, _farClip);
    }
    return glm::perspectiveLH_NO(_fieldOfView * math::kDeg2Rad, aspect, _nearClip, _farClip);
}

Ray Camera::ScreenPointToRay(Vec2 pixel, Vec2 screenSize) const {
    const Transform& t = GetTransform();
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    // Pixels become -1 .. 1 with y flipped: in a 200 x 100 window, pixel (150, 25) gives nx 0.5
    // and ny 0.5.
    const float nx = screenSize.x > 0 ? 2 * pixel.x / screenSize.x - 1 : 0;
    const float ny = screenSize.y > 0 ? 1 - 2 * pixel.y / screenSize.y : 0;
    const Vec3 right = t.Right(), up = t.Up(), forward = t.Forward();
    Ray ray;
    if (_orthographic) {
        ray._origin = t.Position() + right * (nx * _orthographicSize * aspect) +
                      up * (ny * _orthographicSize) + forward * _nearClip;
        ray._direction = glm::normalize(forward);
    } else {
        const float tanHalf = std::tan(_fieldOfView * 0.5f * math::kDeg2Rad);
        const Vec3 d = forward + right * (nx * tanHalf * aspect) + up * (ny * tanHalf);
        ray._direction = glm::normalize(d);
        // Dividing by the cosine to the forward axis starts the ray on the near plane; 60 degrees
        // off axis that is twice `_nearClip` along the ray.
        ray._origin =
            t.Position() + ray._direction * (_nearClip / glm::dot(ray._direction, forward));
    }
    return ray;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    const Vec4 view = ViewMatrix() * Vec4(world, 1);
    const Vec4 clip = ProjectionMatrix(aspect) * view;
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    return Vec3((ndc.x + 1) * 0.5f * screenSize.x, (1 - ndc.y) * 0.5f * screenSize.y, view.z);
}

bool Camera::ScreenRectOfBox(const Transform& transform, const Vec3& center, const Vec3& size,
                             Vec2 screenSize, Vec2& min, Vec2& max) const {
    min = Vec2(1e9f);
    max = Vec2(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                        corner & 4 ? 0.5f : -0.5f};
        const Vec3 pixel =
            WorldToScreenPoint(transform.TransformPoint(center + sign * size), screenSize);
        // A corner behind the camera would project mirrored and spoil the rect. After false, `min`
        // and `max` cover only the corners done so far.
        if (pixel.z <= 0)
            return false;
        min = glm::min(min, Vec2(pixel));
        max = glm::max(max, Vec2(pixel));
    }
    return true;
}

}  // namespace hh
