#pragma once

// What a game component uses of the renderer: meshes and character bodies, lights, cameras
// and virtual cameras, particle effects, blood decals and 3D labels.
#include "platform/render/Camera.h"
#include "platform/render/DecalPainter.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextLabel3D.h"
#include "platform/render/VirtualCamera.h"

namespace hh {

// Registers the component types above for scene files.
void RegisterRenderComponents();

}  // namespace hh
