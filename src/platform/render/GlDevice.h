#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace hh {

struct FramePlan;

// Platform-internal: turns a frame plan into OpenGL ES 3.0 draw calls, one per batch. Needs
// the window's context to be current whenever it is called.
class GlDevice {
public:
    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    void Draw3D(const FramePlan& plan, int width, int height);
    void Draw2D(const FramePlan& plan, int width, int height);
    uint32_t CreateTexture(int width, int height, const uint8_t* rgba);

private:
    struct Mesh {
        uint32_t _vao = 0, _vbo = 0, _ebo = 0;
        int _indices = 0;
    };
    const Mesh& MeshFor(uint16_t key);
    void BindInstances(uint32_t firstInstance);
    void DrawShadows(const FramePlan& plan);

    uint32_t _meshProgram = 0, _shadowProgram = 0, _particleProgram = 0, _decalProgram = 0,
             _textProgram = 0, _uiProgram = 0;
    uint32_t _instanceBuffer = 0;
    uint32_t _quadVao = 0, _quadVbo = 0, _streamBuffer = 0;
    uint32_t _textVao = 0, _textVbo = 0, _textEbo = 0;
    uint32_t _uiVao = 0, _uiVbo = 0;
    uint32_t _shadowFbo = 0, _shadowMap = 0;
    uint32_t _atlas = 0, _white = 0;
    int _textIndices = 0;
    std::unordered_map<uint16_t, Mesh> _meshes;
    std::unordered_map<uint32_t, uint32_t> _textures;
    uint32_t _nextTexture = 1;
};

}  // namespace hh
