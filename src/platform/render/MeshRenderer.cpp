/*
 * Lists the mesh renderer's content fields by name, leaving out the private hidden flag and frame
 * counters, which are run-time state.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"

namespace hh {

void MeshRenderer::DeclareFields(FieldTable<MeshRenderer>& t) {
    t.Field("_mesh", &MeshRenderer::_mesh)
        .NonNegativeField("_size", &MeshRenderer::_size)
        .Field("_material", &MeshRenderer::_material)
        .Field("_castShadows", &MeshRenderer::_castShadows)
        .Field("_skinSlot", &MeshRenderer::_skinSlot);
}

}  // namespace hh
