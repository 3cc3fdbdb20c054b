#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Font.h"
#include "platform/render/FramePlan.h"
#include "platform/render/GlDevice.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/KeyOrder.h"
#include "platform/render/ShadowCache.h"

namespace hh {

class Window;
class CameraDirector;
class DecalRing;
class Random;
class Camera;
class Engine;

namespace detail {

// Platform-internal: what the renderer keeps between frames, behind its public header. The
// buffers are reused frame after frame, so a steady frame allocates nothing.
struct RendererData {
    Engine* _engine = nullptr;  // whose enabled meshes, lights and labels it gathers
    Window* _window = nullptr;
    std::unique_ptr<GlDevice> _device;
    FramePlan _plan;
    GraphicsQuality _quality = GraphicsQuality::High;
    ShadowCache _shadowCache;
    uint64_t _stillShadowDraws = 0;

    std::vector<GlyphQuad> _glyphs;
    std::vector<uint32_t> _groupCounts;  // per instance group, casters and the rest apart
    // The meshes a frame draws, as the one pass over the enabled meshes found them, each with
    // its instance group and slot (an index into `_groupCounts`).
    struct GatheredMesh {
        MeshInstance _instance;
        uint32_t _slot;
    };
    std::vector<GatheredMesh> _gathered;
    KeyOrder _depthOrder;                  // of one run of instances, front to back
    std::vector<uint32_t> _depthKeys;      // that run's depths as keys
    std::vector<MeshInstance> _sortedRun;  // that run in its new order
    std::vector<float> _batchOrder;        // drawing order of the frame's batches
    std::vector<int> _trianglesPerKey;     // of each generated mesh

    Vec2 _headlessSize{1280, 720};
    int _offscreenWidth = 0, _offscreenHeight = 0;
    uint32_t _nextHeadlessTexture = 1;
    int _drawCalls3D = 0;
    int64_t _triangles = 0;
    float _shadedScale = 1;  // of the screen's pixels the 3D scene is shaded at

    uint64_t _frames = 0;
    std::chrono::steady_clock::time_point _firstFrame, _lastFrame;

    bool Draws() const;
};

// The steps of a frame's plan, in the order the renderer runs them.
void PlaceCamera(RendererData& data, const Camera& main, Vec2 screen);
void GatherLights(RendererData& data);
void PlaceShadowBox(RendererData& data);
void GatherMeshes(RendererData& data);
void GatherParticles(RendererData& data, float dt, Random& random);
void GatherDecals(RendererData& data, const DecalRing& decals);
void GatherLabels(RendererData& data);
int64_t CountTriangles(const RendererData& data);
// Counts the fragments of the plan in `data` for a target of `screen` pixels.
int64_t EstimateFragments(const RendererData& data, Vec2 screen);

}  // namespace detail
}  // namespace hh
