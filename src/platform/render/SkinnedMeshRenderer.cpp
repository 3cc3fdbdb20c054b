/*
 * Spreads one visibility flag, one material and one body mesh over the renderers of the separate
 * body parts. Parts() gathers those renderers once and keeps handles to them. Awake, SetMesh and
 * SetMaterial go through Apply, which rewrites the parts from the fields, while SetVisible and
 * SetFlash write only the values they concern. A handle may have come to nothing since the search,
 * so its result is tested before use.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/core/ComponentType.h"
#include "platform/render/MeshRenderer.h"

namespace hh {

void SkinnedMeshRenderer::DeclareFields(FieldTable<SkinnedMeshRenderer>& t) {
    t.Field("_rootBone", &SkinnedMeshRenderer::_rootBone)
        .Field("_mesh", &SkinnedMeshRenderer::_mesh)
        .Field("_material", &SkinnedMeshRenderer::_material)
        .Field("_hasMaterial", &SkinnedMeshRenderer::_hasMaterial)
        .Field("_visible", &SkinnedMeshRenderer::_visible);
}

const std::vector<Handle<MeshRenderer>>& SkinnedMeshRenderer::Parts() {
    // The search runs once, so a part added under the root later is not picked up. The flag, not
    // an empty list, marks it done, so a body without parts is not searched again.
    if (!_partsFound) {
        _partsFound = true;
        _parts.clear();
        Object* root = _rootBone ? _rootBone.Get() : &GetObject();
        std::vector<MeshRenderer*> all;
        root->GetComponentsInChildren<MeshRenderer>(all, true);
        for (MeshRenderer* m : all)
            if (m->_skinSlot >= 0)
                _parts.push_back(m);
    }
    return _parts;
}

void SkinnedMeshRenderer::Awake() {
    Apply();
}

void SkinnedMeshRenderer::SetVisible(bool visible) {
    _visible = visible;
    for (const Handle<MeshRenderer>& part : Parts())
        if (MeshRenderer* m = part.Get())
            m->_hiddenByBody = !_visible;
}

void SkinnedMeshRenderer::SetMesh(BodyMeshRef mesh) {
    _mesh = std::move(mesh);
    Apply();
}

void SkinnedMeshRenderer::SetMaterial(const Material& material) {
    _material = material;
    _hasMaterial = true;
    Apply();
}

void SkinnedMeshRenderer::SetFlash(float amount) {
    amount = math::Clamp01(amount);
    if (!_hasMaterial || amount == _flash)
        return;
    _flash = amount;
    const Color white{1, 1, 1, 1};
    // Each blend starts from the stored material, not from the part's present colour, so repeated
    // calls do not add up and an amount of 0 restores the skin.
    for (const Handle<MeshRenderer>& part : Parts())
        if (MeshRenderer* m = part.Get()) {
            m->_material._color = Color::Lerp(_material.SlotColor(m->_skinSlot), white, amount);
            // With an emission of 0.2 and an amount of 0.5 this gives 0.2 + 0.8 * 0.5 * 0.6 =
            // 0.44.
            m->_material._emission =
                _material._emission + (1 - _material._emission) * amount * 0.6f;
        }
}

void SkinnedMeshRenderer::Apply() {
    _flash = 0;
    for (const Handle<MeshRenderer>& part : Parts()) {
        MeshRenderer* m = part.Get();
        if (!m)
            continue;
        m->_hiddenByBody = !_visible;
        if (_hasMaterial) {
            m->_material._color = _material.SlotColor(m->_skinSlot);
            m->_material._texture = _material._texture;
            m->_material._textureScale = _material._textureScale;
            m->_material._emission = _material._emission;
        }
        if (!_mesh)
            continue;
        // Shapes are matched by the part object's name; a part the mesh does not list keeps the
        // shape it has.
        auto it = _mesh->_parts.find(m->GetObject().Name());
        if (it == _mesh->_parts.end())
            continue;
        m->_mesh = it->second._mesh;
        m->_size = it->second._size;
        if (it->second._hasPosition)
            m->GetTransform().SetLocalPosition(it->second._position);
    }
}

}  // namespace hh
