#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"

namespace hh {

// A character's body: the mesh renderers with a skin slot under `_rootBone` (the body parts
// riding on the rig's bones). It shows or hides them together and swaps the body's shape
// (mesh) and skin (material) at run time, also while the character is inactive in a pool.
class SkinnedMeshRenderer : public Component {
public:
    Handle<Object> _rootBone;  // empty: this object
    BodyMeshRef _mesh;         // empty: the parts keep their authored shapes
    Material _material;
    bool _hasMaterial = false;  // false: the parts keep their authored colours
    bool _visible = true;

    static void DeclareFields(FieldTable<SkinnedMeshRenderer>& t);

    bool Visible() const { return _visible; }
    void SetVisible(bool visible);
    const BodyMeshRef& Mesh() const { return _mesh; }
    void SetMesh(BodyMeshRef mesh);
    void SetMaterial(const Material& material);
    // Whitens the skin by `amount` (0: as it is, 1: white and glowing), as a struck body
    // flashes. Only a body with its own skin can flash; authored colours stay as they are.
    void SetFlash(float amount);
    float Flash() const { return _flash; }
    // The body parts, found on first use (inactive ones included).
    const std::vector<Handle<MeshRenderer>>& Parts();

protected:
    void Awake() override;

private:
    void Apply();
    std::vector<Handle<MeshRenderer>> _parts;
    bool _partsFound = false;
    float _flash = 0;
};

}  // namespace hh
