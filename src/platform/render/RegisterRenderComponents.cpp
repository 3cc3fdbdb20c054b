/*
 * Ties the name of each render component to its C++ type and field declarations in the shared
 * registry, so that content can refer to components by name.
 */
#include "platform/core/ComponentType.h"
#include "platform/render/Render.h"

namespace hh {

void RegisterRenderComponents() {
    auto& r = ComponentRegistry::Instance();
    // The name is a string of its own, so renaming a class does not require changing it.
    r.Register<MeshRenderer>("MeshRenderer", &MeshRenderer::DeclareFields);
    r.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer", &SkinnedMeshRenderer::DeclareFields);
    r.Register<Light>("Light", &Light::DeclareFields);
    r.Register<Camera>("Camera", &Camera::DeclareFields);
    r.Register<VirtualCamera>("VirtualCamera", &VirtualCamera::DeclareFields);
    r.Register<ParticleEffect>("ParticleEffect", &ParticleEffect::DeclareFields);
    r.Register<DecalPainter>("DecalPainter", &DecalPainter::DeclareFields);
    r.Register<TextLabel3D>("TextLabel3D", &TextLabel3D::DeclareFields);
    r.Register<RenderSettings>("RenderSettings", &RenderSettings::DeclareFields);
}

}  // namespace hh
