/*
 * Holds the GLSL text of the programs that draw a frame, as constant strings that go to the driver
 * unchanged, apart from the mesh pair, which needs its preamble first. The shadow pair writes
 * casters' depth as the sun sees them; the mesh pair then places the same instances in the world
 * and looks that depth up through the same uShadowMatrix, so the map must be filled before meshes
 * are shaded. Particles, decals and world text share the meshes' uViewProjection, while the canvas
 * programs work in pixels. Attribute locations are fixed in the text, so vertex layouts must
 * follow them.
 */
#include "platform/render/GlShaders.h"

namespace hh::shaders {

// Both mesh stages must get the same switches, or the fragment stage would read inputs this one
// does not write. The column lengths put the model's scale, but not its turn or place, into
// vObject: a corner at x 0.5 on a mesh scaled by 4 becomes 2.0, so a pattern repeats over a large
// mesh instead of stretching, and moves with it. The fragment stage takes aParams.y as pattern
// scale, z as the unlit share and w as a whole number: 261 is 256 + 5, so fog may show and lights
// 0 and 2 reach, though uPointCount 2 would drop light 2.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aModel0;
layout(location = 2) in vec4 aModel1;
layout(location = 3) in vec4 aModel2;
layout(location = 4) in vec4 aModel3;
layout(location = 5) in vec4 aColor;
layout(location = 6) in vec4 aParams;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform float uOrthographic;
// Only what the variant reads is handed on: each value passed costs every pixel its share.
out vec3 vWorld;
#if PATTERN != 0
out vec3 vObject;
#endif
flat out vec3 vColor;
flat out vec4 vParams;
#if SHADOW_TAPS > 0
out vec3 vShadow;
#endif
#if FLAT
flat out vec3 vNormal;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
#if PATTERN != 0
    vObject = aPosition * vec3(length(aModel0.xyz), length(aModel1.xyz), length(aModel2.xyz));
#endif
    vColor = aColor.rgb;
    vParams = aParams;
#if SHADOW_TAPS > 0
    // The sun's view is orthographic (w = 1): its map coordinates are a plain affine map.
    vShadow = (uShadowMatrix * world).xyz * 0.5 + 0.5;
#endif
#if FLAT
    // A mesh in its own xz plane faces one way all over, and the camera sees the same side of
    // it from every point of it, so its normal is worked out here, turned towards the camera.
    vec3 n = normalize(cross(aModel2.xyz, aModel0.xyz));
    vec3 toCamera = uOrthographic > 0.5 ? -uCameraForward : uCameraPosition - world.xyz;
    vNormal = dot(n, toCamera) < 0.0 ? -n : n;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Compiled in variants: the switches FOG, SHADOW_TAPS (0, 1 or 4), PATTERN (the batch's
// TextureKind, 0 for none) and FLAT (the batch's mesh lies in its own xz plane) are defined
// ahead of this text and of the vertex shader's, since software rasterisers shade both sides
// of a branch.
const char* const kMeshFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
#if PATTERN != 0
in vec3 vObject;
#endif
flat in vec3 vColor;
flat in vec4 vParams;
#if SHADOW_TAPS > 0
in vec3 vShadow;
#endif
#if FLAT
flat in vec3 vNormal;
#endif
uniform sampler2DShadow uShadowMap;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uShadowStrength;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogStart;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uFocus;
uniform float uOrthographic;
uniform int uPointCount;
uniform vec4 uPointPositionRange[8];
uniform vec4 uPointColor[8];
out vec4 oColor;

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float Noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x),
                   mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x),
                   mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
#if FLAT
// Noise at a point with y = 0, as Noise gives it: the cells above weigh nothing there, so
// half the lookups are left out.
float PlaneNoise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x),
               mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), f.z);
}
#define SurfaceNoise PlaneNoise
#else
#define SurfaceNoise Noise
#endif
// The pattern of the batch, one kind per program.
vec3 Pattern(vec3 base, vec3 p) {
#if PATTERN == 1
    float c = mod(floor(p.x + 0.001) + floor(p.y + 0.001) + floor(p.z + 0.001), 2.0);
    return base * (0.84 + 0.16 * c);
#elif PATTERN == 2
    return base * (0.82 + 0.3 * SurfaceNoise(p * 2.0));
#elif PATTERN == 3
    float row = floor(p.z * 2.0 + p.y * 2.0);
    float f = fract(p.z * 2.0 + p.y * 2.0);
    float seam = smoothstep(0.0, 0.08, f) * smoothstep(1.0, 0.92, f);
    float tint = 0.86 + 0.2 * Hash(vec3(row, 3.0, 1.0));
    float grain = 0.93 + 0.07 * Noise(vec3(p.x * 4.0, row, f * 30.0));
    return base * tint * grain * (0.62 + 0.38 * seam);
#elif PATTERN == 4
    float rowF = p.y * 4.0;
    float row = floor(rowF);
    float u = (p.x + p.z) * 2.0 + mod(row, 2.0) * 0.5;
    float mortar = smoothstep(0.0, 0.08, fract(rowF)) * smoothstep(0.0, 0.05, fract(u));
    float tint = 0.85 + 0.25 * Hash(vec3(floor(u), row, 7.0));
    return mix(vec3(0.75, 0.7, 0.62), base * tint, mortar);
#elif PATTERN == 5
    float n = SurfaceNoise(p * 0.35) * 0.6 + SurfaceNoise(p * 1.7) * 0.3 +
              SurfaceNoise(p * 6.0) * 0.1;
    return base * (0.72 + 0.5 * n);
#else
    return base;
#endif
}
#if SHADOW_TAPS > 0
// How much sun reaches a point: 1 lit, 0 in shadow. The map's filtering compares 2x2 texels
// per lookup; four lookups half a texel apart soften the edge over 3x3.
float Sunlit(float sun) {
    vec3 sc = vShadow;
    if (sc.x <= 0.0 || sc.x >= 1.0 || sc.y <= 0.0 || sc.y >= 1.0 || sc.z >= 1.0) return 1.0;
    float depth = sc.z - (0.0008 + 0.002 * (1.0 - sun));
#if SHADOW_TAPS < 4
    return texture(uShadowMap, vec3(sc.xy, depth));
#else
    vec2 h = 0.5 / vec2(textureSize(uShadowMap, 0));
    return 0.25 * (texture(uShadowMap, vec3(sc.xy + vec2(-h.x, -h.y), depth)) +
                   texture(uShadowMap, vec3(sc.xy + vec2(h.x, -h.y), depth)) +
                   texture(uShadowMap, vec3(sc.xy + vec2(-h.x, h.y), depth)) +
                   texture(uShadowMap, vec3(sc.xy + vec2(h.x, h.y), depth)));
#endif
}
#endif
void main() {
#if FLAT
    vec3 n = vNormal;
#else
    // Only the side the camera sees matters, so the way to it needs no normalising.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toCamera = uOrthographic > 0.5 ? -uCameraForward : uCameraPosition - vWorld;
    if (dot(n, toCamera) < 0.0) n = -n;
#endif
    // The lights that reach this mesh and whether fog can show on it, worked out per mesh.
    int reach = int(vParams.w + 0.5);
#if PATTERN != 0
    vec3 base = Pattern(vColor, vObject * vParams.y);
#else
    vec3 base = vColor;
#endif
    float sun = max(dot(n, -uSunDirection), 0.0);
#if SHADOW_TAPS > 0
    float lit = sun > 0.0 ? Sunlit(sun) : 1.0;
#else
    float lit = 1.0;
#endif
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    light += uSunColor * sun * mix(1.0 - uShadowStrength, 1.0, lit);
    // A software rasteriser runs an if's body for every pixel, but leaves a loop once no pixel
    // goes on. So the lights whose range holds this pixel are picked first, with a test that
    // costs little, out of those that reach the mesh; the light itself is then worked out
    // only for them, one loop turn per light, and not at all where none reaches.
    int reaching = reach & ((1 << uPointCount) - 1) & 255;
    int near = 0;
    for (int i = 0; reaching != 0; ++i, reaching >>= 1) {
        vec3 d = uPointPositionRange[i].xyz - vWorld;
        float range = uPointPositionRange[i].w;
        near |= int((reaching & 1) != 0 && dot(d, d) < range * range) << i;
    }
    while (near != 0) {
        int bit = near & -near;
        near ^= bit;
        int i = ((bit & 0xAA) != 0 ? 1 : 0) + ((bit & 0xCC) != 0 ? 2 : 0) +
                ((bit & 0xF0) != 0 ? 4 : 0);
        vec3 d = uPointPositionRange[i].xyz - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist / uPointPositionRange[i].w, 0.0, 1.0);
        fall *= fall;
        float facing = max(dot(n, d / max(dist, 1e-4)), 0.0);
        light += uPointColor[i].rgb * fall * (0.25 + 0.75 * facing);
    }
    vec3 color = mix(base * light, base, clamp(vParams.z, 0.0, 1.0));
#if FOG
    if (reach >= 256) {
        float depth = dot(vWorld - uCameraPosition, uCameraForward);
        float focusDepth = dot(uFocus - uCameraPosition, uCameraForward);
        float fog = 1.0 - exp(-uFogDensity * max(depth - focusDepth - uFogStart, 0.0));
        color = mix(color, uFogColor, clamp(fog, 0.0, 1.0));
    }
#endif
    oColor = vec4(color, 1.0);
}
)";

// Locations 0 to 4 match the mesh vertex stage, so casters can be drawn from the same vertex and
// instance data. The position has to be worked out as it is there, with the same matrix, or
// shadows would drift from their casters. The matrix must stay affine, since the mesh stage never
// divides by w. Sunlit allows for small depth differences with a margin that grows as the light
// grazes: 0.0008 where sun is 1, 0.0018 where it is 0.5.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aModel0;
layout(location = 2) in vec4 aModel1;
layout(location = 3) in vec4 aModel2;
layout(location = 4) in vec4 aModel3;
uniform mat4 uShadowMatrix;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uShadowMatrix * model * vec4(aPosition, 1.0);
}
)";

// The body is empty because the depth test writes the depth that gl_Position gives, and depth is
// all the mesh program reads back. With no output declared, nothing meaningful would reach a
// colour attachment.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The corner is first turned by aSpin within the quad's own plane and then laid along the camera's
// right and up, so the quad faces the view whatever its spin: a quarter turn takes corner (0.5, 0)
// to (0, 0.5). Both camera vectors must be of unit length and at right angles, or particles would
// come out stretched or skewed. vCorner keeps the unturned corner, which does no harm because the
// fragment stage uses only its length.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSpin;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    float c = cos(aSpin), s = sin(aSpin);
    vec2 r = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c);
    vec3 world = aPositionSize.xyz + (uCameraRight * r.x + uCameraUp * r.y) * aPositionSize.w;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
uniform float uAdditive;
out vec4 oColor;
void main() {
    float d = length(vCorner) * 2.0;
    float a = smoothstep(1.0, 0.35, d) * vColor.a;
    if (a <= 0.003) discard;
    oColor = uAdditive > 0.5 ? vec4(vColor.rgb * a, 1.0) : vec4(vColor.rgb, a);
}
)";

// Builds two axes across the surface from its normal, which must not be zero. The helper axis is
// up, except where the normal is nearly vertical: there the cross product would shrink towards
// zero and could not be normalised, so x takes over. A floor normal (0, 1, 0) gives t = (0, 0, -1)
// and b = (-1, 0, 0). The lift of 0.015 along the normal keeps the decal from fighting the surface
// for depth. The rotation doubles as the seed of the splash's shape, so changing it alters the
// outline too.
const char* const kDecalVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aNormalRotation;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
out float vSeed;
void main() {
    vec3 n = normalize(aNormalRotation.xyz);
    vec3 t = normalize(cross(n, abs(n.y) < 0.99 ? vec3(0, 1, 0) : vec3(1, 0, 0)));
    vec3 b = cross(n, t);
    float c = cos(aNormalRotation.w), s = sin(aNormalRotation.w);
    vec2 r = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c);
    vec3 world = aPositionSize.xyz + n * 0.015 + (t * r.x + b * r.y) * aPositionSize.w;
    vCorner = aCorner;
    vColor = aColor;
    vSeed = aNormalRotation.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The outline's radius swings around 0.62 by at most 0.2, so between 0.42 and 0.82 of half the
// quad's width. The angle is multiplied by whole numbers, 5 and 11, so the waves meet where atan
// jumps from pi to -pi; a fraction would leave a notch there. Droplets sit 1.7 radians apart, at
// 0.78 and 0.88 in turn, and join by max, so an overlap does not add up to more alpha. The tint
// falls from 1.15 at the centre to 0.85 at distance 1, and uLight is one value for the whole draw.
const char* const kDecalFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
in float vSeed;
uniform vec3 uLight;
out vec4 oColor;
void main() {
    vec2 p = vCorner * 2.0;
    float ang = atan(p.y, p.x);
    float edge = 0.62 + 0.12 * sin(ang * 5.0 + vSeed * 3.0) + 0.08 * sin(ang * 11.0 + vSeed * 7.0);
    float blob = smoothstep(edge + 0.04, edge - 0.04, length(p));
    // A few droplets around the splash.
    for (int i = 0; i < 4; ++i) {
        float a = vSeed * 5.0 + float(i) * 1.7;
        vec2 c = vec2(cos(a), sin(a)) * (0.78 + 0.1 * float(i % 2));
        blob = max(blob, smoothstep(0.11, 0.07, length(p - c)));
    }
    float a = blob * vColor.a;
    if (a <= 0.01) discard;
    oColor = vec4(vColor.rgb * uLight * (0.85 + 0.3 * (1.0 - length(p))), a);
}
)";

// Positions arrive in world space with no model matrix or camera axes, so whoever fills the buffer
// has to place and turn each glyph's quad beforehand. Colour comes per vertex, so labels of
// different colours can go in one draw.
const char* const kTextVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Only the atlas's red channel is read, as coverage: 0.5 under a vertex alpha of 0.8 gives 0.4.
// The colour stays unmultiplied, so it needs blending by source alpha. The discard keeps the empty
// parts of a glyph's quad from writing anything, depth included.
const char* const kTextFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 oColor;
void main() {
    float a = texture(uAtlas, vUv).r * vColor.a;
    if (a <= 0.01) discard;
    oColor = vec4(vColor.rgb, a);
}
)";

// Takes positions with the origin at the top left and y running down, and flips y for clip space:
// on a 1280 x 720 uScreen the point (320, 180) lands at (-0.5, 0.5). uScreen must be in the same
// units as the positions and not zero. Each vertex gets the same depth, so depth cannot layer
// overlapping quads and the order of drawing has to.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The canvas has two programs, each with one texture lookup per pixel: one for the images,
// and one for the glyphs and the plain quads, which read the atlas's solid texel.
const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    oColor = vColor * texture(uTexture, vUv);
}
)";

// Red scales alpha alone and the vertex colour passes through, where kUiFragment multiplies all
// four channels and would tint the text by the atlas. A texel of 1 returns the vertex colour
// unchanged, which lets plain quads share a draw with glyphs. Nothing is discarded here, so
// blending must be on for empty texels to leave the canvas as it was.
const char* const kGlyphFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 oColor;
void main() {
    oColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

}  // namespace hh::shaders
