#pragma once

#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Render.h"

namespace hh {

class CameraControllerScript;

// Hides a roof (a canopy, a low block) while it stands between the map's camera and what the
// camera follows, so the player is never lost under it. The box is the roof's volume in its
// own object's space; its meshes and labels come back as soon as the view is clear.
class RoofCutawayScript : public Component {
public:
    // The map camera; what its follow script tracks is the one to keep in view.
    Handle<Object> _camera;
    Vec3 _center{0, 0, 0};
    Vec3 _size{1, 1, 1};

    static void DeclareFields(FieldTable<RoofCutawayScript>& table);

    bool IsCutAway() const { return _cutAway; }
    // Whether the ray from `point` towards a camera looking along `viewForward` passes through
    // the box.
    bool Covers(const Vec3& point, const Vec3& viewForward) const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Show(bool shown);

    Handle<CameraControllerScript> _follow;
    std::vector<Handle<MeshRenderer>> _meshes;
    std::vector<Handle<TextLabel3D>> _labels;
    bool _cutAway = false;
};

}  // namespace hh
