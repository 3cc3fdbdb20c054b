/*
 * Hides a building's meshes and labels while its box stands between the camera and the character
 * the camera follows. Each frame LateUpdate takes the subject from the camera's follow script and
 * tests several heights with Covers, then calls Show only when the answer changes. The box is
 * given by _center and _size in this object's own space.
 */
#include "presentation/RoofCutawayScript.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentType.h"
#include "presentation/CameraControllerScript.h"

namespace hh {

namespace {

// Heights on a character, from its feet, that must stay in view: the feet, the chest, the head.
constexpr float kWatchedHeights[] = {0.2f, 1.0f, 1.7f};

}  // namespace

void RoofCutawayScript::DeclareFields(FieldTable<RoofCutawayScript>& table) {
    table.Field("_camera", &RoofCutawayScript::_camera)
        .Field("_center", &RoofCutawayScript::_center)
        .Field("_size", &RoofCutawayScript::_size);
}

void RoofCutawayScript::Start() {
    if (Object* camera = _camera.Get())
        _follow = camera->GetComponent<CameraControllerScript>();
    // Gathered once: the check runs every frame and must not allocate.
    std::vector<MeshRenderer*> meshes;
    GetObject().GetComponentsInChildren<MeshRenderer>(meshes, true);
    for (MeshRenderer* m : meshes)
        _meshes.emplace_back(m);
    std::vector<TextLabel3D*> labels;
    GetObject().GetComponentsInChildren<TextLabel3D>(labels, true);
    for (TextLabel3D* l : labels)
        _labels.emplace_back(l);
}

bool RoofCutawayScript::Covers(const Vec3& point, const Vec3& viewForward) const {
    // Slab test in the box's own space, along the ray back towards the camera.
    const Mat4 toLocal = glm::inverse(GetTransform().WorldMatrix());
    // The point has w = 1 and the direction w = 0, so the object's translation shifts the first
    // and leaves the second alone.
    const Vec3 origin = Vec3(toLocal * Vec4(point, 1)) - _center;
    const Vec3 dir = Vec3(toLocal * Vec4(-viewForward, 0));
    const Vec3 half = _size * 0.5f;
    // Starting at zero ignores boxes wholly on the far side of the point, while a point inside the
    // box counts as covered.
    float tMin = 0, tMax = 1e6f;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them, so it misses unless it already
        // runs between them; this also avoids dividing by almost zero.
        if (std::abs(dir[axis]) < 1e-6f) {
            if (std::abs(origin[axis]) > half[axis])
                return false;
            continue;
        }
        float t0 = (-half[axis] - origin[axis]) / dir[axis];
        float t1 = (half[axis] - origin[axis]) / dir[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        // The ray is inside the box only where all three intervals overlap: 3 to 7 on one axis and
        // 8 to 9 on another leave nothing.
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax)
            return false;
    }
    return true;
}

void RoofCutawayScript::LateUpdate() {
    CameraControllerScript* follow = _follow.Get();
    Object* camera = _camera.Get();
    Object* subject = follow ? follow->_target.Get() : nullptr;
    if (!subject || !camera)
        return;
    const Vec3 forward = camera->GetTransform().Forward();
    const Vec3 feet = subject->GetTransform().Position();
    bool covered = false;
    for (float height : kWatchedHeights)
        covered = covered || Covers(feet + Vec3(0, height, 0), forward);
    if (covered != _cutAway)
        Show(!covered);
}

void RoofCutawayScript::Show(bool shown) {
    // Only renderers are switched off; the object stays active, so LateUpdate keeps running and
    // can bring the roof back.
    _cutAway = !shown;
    for (const Handle<MeshRenderer>& m : _meshes)
        if (MeshRenderer* mesh = m.Get())
            mesh->SetEnabled(shown);
    for (const Handle<TextLabel3D>& l : _labels)
        if (TextLabel3D* label = l.Get())
            label->SetEnabled(shown);
}

}  // namespace hh
