#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/core/Random.h"
#include "platform/render/CameraDirector.h"
#include "platform/render/DecalRing.h"
#include "platform/render/Draw2D.h"
#include "platform/render/GraphicsQuality.h"

namespace hh {

class Engine;
class Window;
namespace detail {
struct RendererData;
}

// The 3D renderer and the canvas's 2D target. Each frame it places the main camera on the
// live virtual camera, advances particles and gathers what is drawn into one plan of
// instanced batches; with a window it draws that plan, headless it only counts it, so
// everything the game can observe is the same in both. Construct it with the window it draws
// into (null: headless) and destroy it before that window; the GL context must stay current.
class Renderer : public EngineSystem, public Renderer2D {
public:
    static constexpr ServerKind kKind = ServerKind::Renderer;

    // Draws what `engine` enables into `window`; null: headless.
    explicit Renderer(Engine& engine, Window* window = nullptr);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Headless() const;

    void Render() override;
    void OnSceneUnloaded() override;

    // Renderer2D: calls after this frame's Render() are drawn on top of the 3D scene.
    uint32_t CreateTexture(int width, int height, const uint8_t* rgba) override;
    void DrawQuad(const Quad2D& quad) override;
    void DrawText(const Text2D& text) override;
    Vec2 MeasureText(std::string_view text, float size, uint8_t style) override;

    // Draws the 2D calls of the frame; the window calls it just before it shows the frame.
    void FinishFrame();

    // What the frame costs: shadows, filter taps, map size, lights, patterns, resolution.
    void SetQuality(GraphicsQuality quality);
    GraphicsQuality Quality() const;

    // Draw calls of the last frame (3D passes and 2D batches).
    int DrawCalls() const;
    // Meshes drawn in the last frame: those in view, and those casting a shadow into it.
    int MeshInstances() const;
    // Triangles the last frame submitted, shadow pass included (before clipping and culling).
    int64_t Triangles() const;
    // Fragments the last frame rasterises, shadow map included: its triangles projected and
    // clipped on the CPU, back faces dropped where the GPU drops them, before any depth test.
    // Exact up to pixel-centre rules; computed when asked, not every frame.
    int64_t FragmentsEstimate() const;
    // Frames so far whose shadow pass drew the casters that stand still (kept between frames
    // while the shadow box and those casters stay put); the moving ones are drawn every frame.
    uint64_t StillShadowDraws() const;
    // Frames rendered so far, and their rate in real time from the first to the last.
    uint64_t FramesRendered() const;
    double FramesPerSecond() const;

    // Window drawable pixels (or the offscreen target's); headless 1280x720 unless set.
    Vec2 ScreenSize() const;
    void SetHeadlessScreenSize(Vec2 pixels);
    // From now on every frame is drawn into an offscreen target of this many pixels instead
    // of the window, which shows nothing: for measuring the real GL path at any size.
    void SetOffscreenSize(int width, int height);
    // Waits until the GPU has finished every frame drawn so far (benchmarks).
    void WaitForGpu();

    CameraDirector& Cameras() { return _cameras; }
    DecalRing& Decals() { return _decals; }
    // Randomness of looks only (particles, decals), apart from the game's generator so
    // effects never change what the game rolls.
    Random& EffectsRandom() { return _effectsRandom; }

private:
    std::unique_ptr<detail::RendererData> _data;
    CameraDirector _cameras;
    DecalRing _decals;
    Random _effectsRandom{0x5eed};
};

}  // namespace hh
