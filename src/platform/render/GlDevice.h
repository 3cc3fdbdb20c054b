#pragma once

#include <cstdint>
#include <unordered_map>

namespace hh {

struct FramePlan;
struct MeshBatch;

// Platform-internal: turns a frame plan into OpenGL ES 3.0 draw calls, one per batch. Needs
// the window's context to be current whenever it is called.
class GlDevice {
public:
    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // Where the next frame goes: `width` x `height` pixels, the 3D scene shaded at `scale` of
    // them and stretched over the rest; `offscreen` keeps the whole frame in the device's own
    // target instead of the window.
    void SetTarget(int width, int height, float scale, bool offscreen);
    void Draw3D(const FramePlan& plan);
    void Draw2D(const FramePlan& plan);
    uint32_t CreateTexture(int width, int height, const uint8_t* rgba);
    void WaitForGpu();

private:
    struct Mesh {
        uint32_t _vao = 0, _vbo = 0, _ebo = 0;
        int _indices = 0;
    };
    // A colour and depth target of its own, for scaled shading and offscreen frames.
    struct Target {
        uint32_t _fbo = 0, _color = 0, _depth = 0;
        int _width = 0, _height = 0;
    };
    const Mesh& MeshFor(uint16_t key);
    static int MeshProgramIndex(const FramePlan& plan, const MeshBatch& batch);
    uint32_t MeshProgram(int index);
    void BindInstances(uint32_t firstInstance);
    void EnsureShadowMap(int size);
    void EnsureTarget(Target& target, int width, int height);
    void BeginScene(const FramePlan& plan);
    void DrawShadows(const FramePlan& plan);
    void DrawBatch(const MeshBatch& batch, uint32_t from, uint32_t to);
    void DrawCasters(const FramePlan& plan, bool still);
    void SetMeshUniforms(const FramePlan& plan, uint32_t program);
    void DrawMeshes(const FramePlan& plan);
    void DrawDecals(const FramePlan& plan);
    void DrawLabels(const FramePlan& plan);
    void EnsureTextIndices(int quads);
    void DrawParticles(const FramePlan& plan);
    void ResolveScene();

    // Mesh programs by fog (2), shadow taps (0, 1, 4), flat shape (2) and pattern (6), made
    // when first used.
    static constexpr int kMeshPrograms = 2 * 3 * 2 * 6;
    uint32_t _meshPrograms[kMeshPrograms] = {};
    uint32_t _shadowProgram = 0, _particleProgram = 0, _decalProgram = 0, _textProgram = 0,
             _uiProgram = 0, _glyphProgram = 0;
    uint32_t _instanceBuffer = 0;
    uint32_t _quadVao = 0, _quadVbo = 0, _streamBuffer = 0;
    uint32_t _textVao = 0, _textVbo = 0, _textEbo = 0;
    uint32_t _uiVao = 0, _uiVbo = 0;
    uint32_t _shadowFbo = 0, _shadowMap = 0;
    uint32_t _stillShadowFbo = 0, _stillShadowMap = 0;  // the kept map of the still casters
    int _shadowSize = 0;
    uint32_t _atlas = 0, _white = 0;
    int _textIndices = 0;
    Target _scene, _frame;
    int _width = 0, _height = 0, _sceneWidth = 0, _sceneHeight = 0;
    bool _offscreen = false;
    bool _windowMultisampled = false;  // a blit cannot stretch into it
    std::unordered_map<uint16_t, Mesh> _meshes;
    std::unordered_map<uint32_t, uint32_t> _textures;
    uint32_t _nextTexture = 1;
};

}  // namespace hh
