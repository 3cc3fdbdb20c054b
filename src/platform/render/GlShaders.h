#pragma once

namespace hh::shaders {

// Platform-internal: the GLSL ES 3.00 sources of the renderer's programs.
// The mesh program's two stages come without their "#version" line: the device puts it first,
// then the variant's switches, ahead of each.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kDecalVertex;
extern const char* const kDecalFragment;
extern const char* const kTextVertex;
extern const char* const kTextFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kGlyphFragment;

}  // namespace hh::shaders
