#pragma once

#include "platform/core/Component.h"
#include "platform/core/EnabledList.h"
#include "platform/core/FieldTraitsFwd.h"
#include "platform/core/ServerMember.h"
#include "platform/render/RenderTypes.h"

namespace hh {

class SkinnedMeshRenderer;
namespace detail {
struct RendererData;
void GatherMeshes(RendererData& data);
}  // namespace detail

// Draws one generated primitive at its object's transform. Repeated shapes are instanced, so
// a horde of characters made of these costs a fixed number of draw calls.
class MeshRenderer : public ServerMember<MeshRenderer, EnabledList<MeshRenderer>> {
public:
    MeshKind _mesh = MeshKind::Box;
    Vec3 _size{1, 1, 1};
    Material _material;
    bool _castShadows = true;
    // -1: a plain mesh; 0 and up: a part of a character body, coloured by that slot of the
    // body's skin and shown or hidden with it.
    int _skinSlot = -1;

    static void DeclareFields(FieldTable<MeshRenderer>& t);

    // Hidden while the character body this part belongs to is hidden.
    bool HiddenByBody() const { return _hiddenByBody; }
    bool IsDrawn() const { return IsActiveAndEnabled() && !_hiddenByBody; }

private:
    friend class SkinnedMeshRenderer;
    friend void detail::GatherMeshes(detail::RendererData& data);
    bool _hiddenByBody = false;
    // The renderer's count of frames this mesh's transform has not changed, for the shadow
    // map it keeps of the casters that stand still.
    uint32_t _seenVersion = 0;
    uint32_t _stillFrames = 0;
};

}  // namespace hh
