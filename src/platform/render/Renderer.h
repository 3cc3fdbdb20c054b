#pragma once

#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Random.h"
#include "platform/render/CameraDirector.h"
#include "platform/render/DecalRing.h"
#include "platform/render/Draw2D.h"

namespace hh {

class Engine;
class Window;
class GlDevice;
struct FramePlan;
struct GlyphQuad;
struct Vertex2D;

// The 3D renderer and the canvas's 2D target. Each frame it places the main camera on the
// live virtual camera, advances particles and gathers what is drawn into one plan of
// instanced batches; with a window it draws that plan, headless it only counts it, so
// everything the game can observe is the same in both.
class Renderer : public EngineSystem, public Renderer2D {
public:
    static constexpr ServerKind kKind = ServerKind::Renderer;

    // Draws what `engine` enables into `window`; null: headless.
    explicit Renderer(Engine& engine, Window* window = nullptr);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Headless() const { return _window == nullptr; }

    void Render() override;
    void OnSceneUnloaded() override;

    // Renderer2D: calls after this frame's Render() are drawn on top of the 3D scene.
    uint32_t CreateTexture(int width, int height, const uint8_t* rgba) override;
    void DrawQuad(const Quad2D& quad) override;
    void DrawText(const Text2D& text) override;
    Vec2 MeasureText(std::string_view text, float size, uint8_t style) override;

    // Draws the 2D calls of the frame; the window calls it just before it shows the frame.
    void FinishFrame();

    // Draw calls of the last frame (3D passes and 2D batches).
    int DrawCalls() const;
    // Meshes drawn in the last frame: those in view, and those casting a shadow into it.
    int MeshInstances() const;
    // Window drawable pixels; headless 1280x720 unless set.
    Vec2 ScreenSize() const;
    void SetHeadlessScreenSize(Vec2 pixels) { _headlessSize = pixels; }

    CameraDirector& Cameras() { return _cameras; }
    DecalRing& Decals() { return _decals; }
    // Randomness of looks only (particles, decals), apart from the game's generator so
    // effects never change what the game rolls.
    Random& EffectsRandom() { return _effectsRandom; }

private:
    void GatherLights();
    void GatherMeshes();
    void GatherParticles(float dt);
    void GatherDecals();
    void GatherLabels();
    void AddUiTriangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, uint32_t texture,
                       const ClipRect& clip);

    Engine& _engine;
    Window* _window = nullptr;
    std::unique_ptr<GlDevice> _device;
    std::unique_ptr<FramePlan> _plan;
    std::vector<GlyphQuad> _glyphs;
    std::vector<uint32_t> _keyCounts;
    std::vector<Mat4> _models;
    std::vector<uint8_t> _keep;
    CameraDirector _cameras;
    DecalRing _decals;
    Random _effectsRandom{0x5eed};
    Vec2 _headlessSize{1280, 720};
    uint32_t _nextHeadlessTexture = 1;
    int _drawCalls3D = 0;
};

}  // namespace hh
