#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Draw2D.h"

namespace hh {

// Platform-internal: everything one frame draws, gathered on the CPU without touching the GPU.
// The window device turns each batch into one draw call; the headless renderer only counts.

struct MeshInstance {
    Mat4 _model;
    Vec4 _color;
    // Texture kind, texture scale, emission, and a mask of what may reach the mesh: bit i for
    // point light i, kFogBit when part of it lies where fog shows.
    Vec4 _params;
};
constexpr int kFogBit = 256;

// Instances of one generated mesh with one surface pattern, casters first so the shadow pass draws
// a prefix (the still casters ahead of the moving ones, so the kept shadow map is a prefix too),
// each group nearest the camera first so hidden surfaces fail the depth test before shading.
struct MeshBatch {
    uint16_t _key;  // MeshKind * kShapeVariants + variant
    uint32_t _first;
    uint32_t _count;
    uint32_t _casters;
    uint32_t _stillCasters;  // of the casters
    // Closed shapes whose back faces are never seen; off for planes and mirrored instances.
    bool _cullBackFaces;
    uint8_t _pattern;  // the surface pattern of every instance (a TextureKind), 0 for none
    // Some instance reaches where fog starts; the others shade no fog at all.
    bool _fogShows = false;
};

struct ParticleInstance {
    Vec4 _positionSize;
    Vec4 _color;
    float _spin;
};

struct DecalInstance {
    Vec4 _positionSize;
    Vec4 _normalRotation;
    Vec4 _color;
};

struct TextVertex {
    Vec3 _position;
    Vec2 _uv;
    Vec4 _color;
};

struct Vertex2D {
    Vec2 _position;
    Vec2 _uv;
    Vec4 _color;
};

struct Batch2D {
    uint32_t _texture;  // 0: glyphs and plain quads, from the font atlas
    ClipRect _clip;
    uint32_t _first;
    uint32_t _count;
};

constexpr int kMaxPointLights = 8;
constexpr int kShapeVariants = 32;  // capsule length-to-width ratios
constexpr int kPatternKinds = 6;    // TextureKind::None .. Grass

struct FramePlan {
    bool _hasCamera = false;
    Mat4 _view{1.0f}, _projection{1.0f};
    Vec3 _cameraPosition{0, 0, 0}, _cameraForward{0, 0, 1};
    bool _orthographic = false;
    Vec3 _focus{0, 0, 0};
    float _shadowRadius = 28;  // half the shadow box's side, about the focus
    Color _background;

    bool _hasSun = false;
    Vec3 _sunDirection{0, -1, 0};
    Vec3 _sunColor{0, 0, 0};
    bool _shadows = false;  // the sun casts a shadow map this frame
    // The kept map of the still casters no longer matches and is drawn again this frame.
    bool _redrawStillShadows = true;
    uint64_t _stillSignature = 0;  // of the still casters inside the shadow box
    int _shadowMapSize = 1024, _shadowTaps = 4;
    bool _patterns = true;
    Mat4 _shadowMatrix{1.0f};
    float _shadowStrength = 0.7f;
    int _pointLights = 0;
    Vec4 _pointPositionRange[kMaxPointLights];
    Vec4 _pointColor[kMaxPointLights];
    Vec3 _ambientSky, _ambientGround;
    Vec3 _fogColor;
    float _fogDensity = 0, _fogStart = 0;

    std::vector<MeshInstance> _instances;
    std::vector<MeshBatch> _batches;
    std::vector<ParticleInstance> _particlesBlend, _particlesAdd;
    std::vector<DecalInstance> _decals;
    std::vector<TextVertex> _text;  // four corners per glyph
    std::vector<Vertex2D> _ui;      // three corners per triangle
    std::vector<Batch2D> _uiBatches;

    void Clear() {
        _instances.clear();
        _batches.clear();
        _particlesBlend.clear();
        _particlesAdd.clear();
        _decals.clear();
        _text.clear();
        _ui.clear();
        _uiBatches.clear();
        _hasCamera = false;
        _hasSun = _shadows = false;
        _pointLights = 0;
    }

    // One per draw call the frame issues.
    int DrawCalls3D() const {
        if (!_hasCamera)
            return 0;
        int calls = int(_batches.size());
        if (_shadows)
            for (const MeshBatch& b : _batches)
                calls += (_redrawStillShadows && b._stillCasters ? 1 : 0) +
                         (b._casters > b._stillCasters ? 1 : 0);
        calls +=
            !_particlesBlend.empty() + !_particlesAdd.empty() + !_decals.empty() + !_text.empty();
        return calls;
    }
};

}  // namespace hh
