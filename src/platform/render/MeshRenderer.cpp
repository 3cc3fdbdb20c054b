#include "platform/render/MeshRenderer.h"

#include "platform/render/EnabledList.h"

namespace hh {

void MeshRenderer::DeclareFields(FieldTable<MeshRenderer>& t) {
    t.Field("_mesh", &MeshRenderer::_mesh)
        .NonNegativeField("_size", &MeshRenderer::_size)
        .Field("_material", &MeshRenderer::_material)
        .Field("_castShadows", &MeshRenderer::_castShadows)
        .Field("_skinSlot", &MeshRenderer::_skinSlot);
}

MeshRenderer::~MeshRenderer() {
    EnabledList<MeshRenderer>::Remove(this, _enabledIndex);
}

void MeshRenderer::OnEnable() {
    EnabledList<MeshRenderer>::Add(this, _enabledIndex);
}
void MeshRenderer::OnDisable() {
    EnabledList<MeshRenderer>::Remove(this, _enabledIndex);
}

}  // namespace hh
