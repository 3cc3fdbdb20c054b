/*
 * Draws a gathered FramePlan with OpenGL ES 3.0 style calls, either to the window or to an
 * offscreen frame. SetTarget fixes the sizes, then Draw3D renders shadows, meshes and transparent
 * layers, and Draw2D puts the canvas on top. Mesh instances are uploaded once per frame, and both
 * the shadow and the mesh passes draw ranges of that one buffer. Meshes and mesh programs are
 * built on first use and kept. The passes share global GL state (bound framebuffer, depth mask,
 * blending, culling), so each pass restores what the next one counts on.
 */
#include "platform/render/GlDevice.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Font.h"
#include "platform/render/FramePlan.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlShaders.h"
#include "platform/render/PrimitiveMesh.h"

namespace hh {

namespace {

// Logs a failed compile but still returns the shader name, so the caller goes on to link and
// reports a second error there instead of stopping the program.
GLuint Compile(GLenum type, const char* source, const char* name) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("shader '") + name + "' does not compile: " + log);
    }
    return s;
}

// Like Compile, this logs a failure and still returns a name. MeshProgram depends on that: a
// nonzero name is cached, so a broken variant is reported once rather than rebuilt every frame.
GLuint Program(const char* vs, const char* fs, const char* name) {
    const GLuint p = glCreateProgram();
    const GLuint v = Compile(GL_VERTEX_SHADER, vs, name), f = Compile(GL_FRAGMENT_SHADER, fs, name);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program, so nothing
    // has to remember the two names.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("shader '") + name + "' does not link: " + log);
    }
    return p;
}

// Gives -1 for a uniform the linked program does not use, and the glUniform calls ignore -1.
// Callers can therefore set every uniform on every mesh variant, even when its switches compiled
// some of them out.
GLint U(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

// Writes to the program currently in use, not to `p`, which only serves to look up the location.
// Callers must call glUseProgram with the same program first; the same goes for SetVec3.
void SetMat(GLuint p, const char* name, const Mat4& m) {
    glUniformMatrix4fv(U(p, name), 1, GL_FALSE, glm::value_ptr(m));
}
void SetVec3(GLuint p, const char* name, const Vec3& v) {
    glUniform3f(U(p, name), v.x, v.y, v.z);
}

// Streams `bytes` into `buffer`, orphaning the old storage so the GPU never waits on it.
void Stream(GLuint buffer, GLenum target, const void* data, size_t bytes) {
    // The buffer stays bound after the call, and the Attrib calls that follow in the drawing
    // methods rely on it, because glVertexAttribPointer captures the buffer bound to
    // GL_ARRAY_BUFFER at that moment.
    glBindBuffer(target, buffer);
    glBufferData(target, GLsizeiptr(bytes), nullptr, GL_STREAM_DRAW);
    glBufferData(target, GLsizeiptr(bytes), data, GL_STREAM_DRAW);
}

// Describes one float attribute of interleaved vertices. The setting is recorded in the bound
// vertex array, so both the vertex array and the vertex buffer must be bound beforehand.
void Attrib(GLuint location, int size, size_t stride, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, GLsizei(stride),
                          reinterpret_cast<const void*>(offset));
}

void InstanceAttrib(GLuint location, int size, size_t stride, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, GLsizei(stride),
                          reinterpret_cast<const void*>(offset));
    // A divisor of 1 makes the attribute step once per instance instead of once per vertex, so all
    // corners of a quad or mesh read the same record.
    glVertexAttribDivisor(location, 1);
}

}  // namespace

// Needs a current GL context, since it creates programs, buffers and textures at once. The mesh
// programs are left out here because their variants are compiled when a batch first asks for them.
GlDevice::GlDevice() {
    _shadowProgram = Program(shaders::kShadowVertex, shaders::kShadowFragment, "shadow");
    _particleProgram = Program(shaders::kParticleVertex, shaders::kParticleFragment, "particle");
    _decalProgram = Program(shaders::kDecalVertex, shaders::kDecalFragment, "decal");
    _textProgram = Program(shaders::kTextVertex, shaders::kTextFragment, "text");
    _uiProgram = Program(shaders::kUiVertex, shaders::kUiFragment, "ui");
    _glyphProgram = Program(shaders::kUiVertex, shaders::kGlyphFragment, "glyph");
    glGenBuffers(1, &_instanceBuffer);
    glGenBuffers(1, &_streamBuffer);

    // A unit quad of corners (-0.5 .. 0.5) for particles and decals.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                             -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    // Only location 0, the corner, is set up for good. Decals and particles share this vertex
    // array and point locations 1 to 3 at their own records before each draw.
    glGenVertexArrays(1, &_quadVao);
    glGenBuffers(1, &_quadVbo);
    glBindVertexArray(_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    glGenVertexArrays(1, &_textVao);
    glGenBuffers(1, &_textVbo);
    glGenBuffers(1, &_textEbo);
    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiVbo);
    glBindVertexArray(0);

    EnsureShadowMap(1024);

    // Asked once: the window's framebuffer keeps its samples for the context's life.
    GLint sampleBuffers = 0;
    // GL_SAMPLE_BUFFERS describes the framebuffer that is bound, so the window's must be bound
    // before asking; EnsureShadowMap above has been working with others.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    _windowMultisampled = sampleBuffers > 0;

    const Font& font = Font::Shared();
    glGenTextures(1, &_atlas);
    glBindTexture(GL_TEXTURE_2D, _atlas);
    // The atlas has one byte per texel and no padding between rows. The default alignment of 4
    // would expect padded rows for any width not divisible by four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.AtlasWidth(), font.AtlasHeight(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, font.Atlas().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    const uint8_t white[4] = {255, 255, 255, 255};
    _textures[0] = 0;
    // Id 0 and the id handed out here name the same white texture. Draw2D also falls back to it
    // when a batch carries an id that is not in the map.
    _white = _textures[CreateTexture(1, 1, white)];
    _textures[0] = _white;
}

// The GL context must still be current here. Names that are 0 need no check in the plain delete
// calls, because GL ignores them.
GlDevice::~GlDevice() {
    for (auto& [key, m] : _meshes) {
        glDeleteVertexArrays(1, &m._vao);
        glDeleteBuffers(1, &m._vbo);
        glDeleteBuffers(1, &m._ebo);
    }
    // Entry 0 is a second name for the white texture, which is also stored under its own id, so
    // skipping it keeps that texture from being deleted twice.
    for (auto& [id, tex] : _textures)
        if (id)
            glDeleteTextures(1, &tex);
    for (GLuint p : _meshPrograms)
        if (p)
            glDeleteProgram(p);
    const GLuint programs[] = {_shadowProgram, _particleProgram, _decalProgram,
                               _textProgram,   _uiProgram,       _glyphProgram};
    for (GLuint p : programs)
        glDeleteProgram(p);
    const GLuint buffers[] = {_instanceBuffer, _quadVbo, _streamBuffer, _textVbo, _textEbo, _uiVbo};
    glDeleteBuffers(6, buffers);
    const GLuint vaos[] = {_quadVao, _textVao, _uiVao};
    glDeleteVertexArrays(3, vaos);
    const GLuint shadowFbos[] = {_shadowFbo, _stillShadowFbo};
    glDeleteFramebuffers(2, shadowFbos);
    const GLuint shadowMaps[] = {_shadowMap, _stillShadowMap};
    glDeleteTextures(2, shadowMaps);
    for (Target* t : {&_scene, &_frame}) {
        glDeleteFramebuffers(1, &t->_fbo);
        glDeleteTextures(1, &t->_color);
        glDeleteRenderbuffers(1, &t->_depth);
    }
    glDeleteTextures(1, &_atlas);
}

// Expects `rgba` to hold width * height * 4 bytes, first row first. The returned id is a key into
// `_textures`, not the GL name, and is what a Batch2D carries in `_texture`.
uint32_t GlDevice::CreateTexture(int width, int height, const uint8_t* rgba) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const uint32_t id = _nextTexture++;
    _textures[id] = tex;
    return id;
}

// Builds the mesh on the first request for a key and returns the kept one afterwards. That first
// build leaves vertex array 0 bound, so a caller must bind the mesh's vertex array after this
// call, as DrawBatch does.
const GlDevice::Mesh& GlDevice::MeshFor(uint16_t key) {
    auto it = _meshes.find(key);
    if (it != _meshes.end())
        return it->second;
    std::vector<Vec3> positions;
    std::vector<uint16_t> indices;
    // The key packs kind and variant: with 32 variants, key 70 is kind 2 (70 / 32) and variant 6
    // (70 % 32).
    BuildPrimitive(MeshKind(key / kShapeVariants), key % kShapeVariants, positions, indices);
    Mesh m;
    glGenVertexArrays(1, &m._vao);
    glGenBuffers(1, &m._vbo);
    glGenBuffers(1, &m._ebo);
    glBindVertexArray(m._vao);
    glBindBuffer(GL_ARRAY_BUFFER, m._vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(positions.size() * sizeof(Vec3)), positions.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    // The element buffer binding belongs to the vertex array, so it must be made while `_vao` is
    // bound. Drawing later needs only the vertex array to find its indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m._ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    m._indices = int(indices.size());
    glBindVertexArray(0);
    return _meshes.emplace(key, m).first->second;
}

// GLES 3.0 has no base instance, so each batch points the instance attributes at its range.
void GlDevice::BindInstances(uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // The range is chosen by byte offset. A record is a matrix and two four-float vectors, 96
    // bytes, so a first instance of 10 starts the attributes at byte 960.
    const size_t stride = sizeof(MeshInstance), base = firstInstance * stride;
    // A matrix attribute takes four locations, one per column, hence 1 to 4 here and 5 and 6 for
    // colour and parameters. Location 0 stays the mesh position.
    for (GLuint i = 0; i < 4; ++i)
        InstanceAttrib(1 + i, 4, stride, base + offsetof(MeshInstance, _model) + i * sizeof(Vec4));
    InstanceAttrib(5, 4, stride, base + offsetof(MeshInstance, _color));
    InstanceAttrib(6, 4, stride, base + offsetof(MeshInstance, _params));
}

namespace {

// Creates the names on the first call and only replaces the storage on later ones. The new storage
// has undefined contents until something is cleared, drawn or copied into it.
void MakeDepthMap(GLuint& map, GLuint& fbo, int size) {
    if (!map)
        glGenTextures(1, &map);
    glBindTexture(GL_TEXTURE_2D, map);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns how far the reference depth passes the test rather than
    // the stored depth. OpenGL ES 3.0 also needs it for linear filtering of a depth texture;
    // without it the texture counts as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!fbo)
        glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so colour drawing and reading are switched off. Both settings
    // are stored in the framebuffer object and need no repeating when it is bound again.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

// The shadow maps are remade only when the quality asks for another size. The kept map of
// the still casters has the live map's format, so copying it in is a plain copy.
void GlDevice::EnsureShadowMap(int size) {
    if (size == _shadowSize)
        return;
    // Both maps lose their contents here, so the plan that brings a new size must also have
    // `_redrawStillShadows` set; otherwise DrawShadows would copy an undefined kept map into the
    // live one.
    _shadowSize = size;
    MakeDepthMap(_shadowMap, _shadowFbo, size);
    MakeDepthMap(_stillShadowMap, _stillShadowFbo, size);
}

// Does nothing when the size already fits, so it can be called every frame. On a change the names
// stay and only the storage is replaced, which drops the old picture.
void GlDevice::EnsureTarget(Target& t, int width, int height) {
    if (t._fbo && t._width == width && t._height == height)
        return;
    if (!t._fbo) {
        glGenFramebuffers(1, &t._fbo);
        glGenTextures(1, &t._color);
        glGenRenderbuffers(1, &t._depth);
    }
    t._width = width;
    t._height = height;
    glBindTexture(GL_TEXTURE_2D, t._color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t._depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, t._fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t._color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t._depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("the renderer's " + std::to_string(width) + "x" + std::to_string(height) +
                   " target is incomplete");
    // The window's framebuffer is left bound, not the target; BeginScene, ResolveScene and Draw2D
    // each bind the one they need.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Must come before Draw3D and Draw2D, which read the sizes stored here. A size of zero or less
// becomes 1, since a target needs at least one pixel.
void GlDevice::SetTarget(int width, int height, float scale, bool offscreen) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _offscreen = offscreen;
    if (offscreen)
        EnsureTarget(_frame, _width, _height);
    // Only the 3D scene shrinks; the canvas keeps the full size. At 1280x720 a scale of 0.5 gives
    // a 640x360 scene, and a scale of 0.1 is raised to 0.25, giving 320x180.
    scale = std::clamp(scale, 0.25f, 1.0f);
    _sceneWidth = std::max(int(float(_width) * scale), 1);
    _sceneHeight = std::max(int(float(_height) * scale), 1);
    // At full scale the scene is drawn straight into the final target, so the separate scene
    // target is neither made nor resized.
    if (_sceneWidth != _width || _sceneHeight != _height)
        EnsureTarget(_scene, _sceneWidth, _sceneHeight);
}

void GlDevice::WaitForGpu() {
    // Blocks until GL has completed every command given so far, where a flush would only send them
    // on their way.
    glFinish();
}

// Without a camera the frame is still cleared, to opaque black, so the canvas never lands on the
// remains of an earlier frame.
void GlDevice::BeginScene(const FramePlan& plan) {
    const bool scaled = _sceneWidth != _width || _sceneHeight != _height;
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? _scene._fbo : _offscreen ? _frame._fbo : 0);
    glViewport(0, 0, _sceneWidth, _sceneHeight);
    const Color bg = plan._hasCamera ? plan._background : Color{0, 0, 0, 1};
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws instances `from` to `to` of one batch, in one call.
void GlDevice::DrawBatch(const MeshBatch& b, uint32_t from, uint32_t to) {
    // An empty range issues no call. This keeps the real calls in step with
    // FramePlan::DrawCalls3D, which counts a shadow call only for batches that have casters of
    // that kind.
    if (from == to)
        return;
    const Mesh& m = MeshFor(b._key);
    if (b._cullBackFaces)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    glBindVertexArray(m._vao);
    BindInstances(b._first + from);
    glDrawElementsInstanced(GL_TRIANGLES, m._indices, GL_UNSIGNED_SHORT, nullptr,
                            GLsizei(to - from));
}

// Draws the still casters of every batch, or the moving ones.
void GlDevice::DrawCasters(const FramePlan& plan, bool still) {
    // The ranges rest on the order within a batch. With 10 instances, 6 casters and 4 of them
    // still, the still pass draws 0 to 4, the moving pass 4 to 6, and DrawMeshes later draws 0 to
    // 10.
    for (const MeshBatch& b : plan._batches)
        DrawBatch(b, still ? 0 : b._stillCasters, still ? b._stillCasters : b._casters);
}

// The still casters are drawn only when their kept map no longer holds; each frame that map
// is copied into the live one and the moving casters are drawn over it.
void GlDevice::DrawShadows(const FramePlan& plan) {
    EnsureShadowMap(plan._shadowMapSize);
    glViewport(0, 0, _shadowSize, _shadowSize);
    glUseProgram(_shadowProgram);
    SetMat(_shadowProgram, "uShadowMatrix", plan._shadowMatrix);
    // Pushes the casters' depths slightly away from the light, more on steep faces, so a lit
    // surface does not shadow itself through rounding in the map.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    // The light's view is right-handed where the camera's is left-handed, so the faces
    // towards the light wind the other way on the map.
    glFrontFace(GL_CW);
    if (plan._redrawStillShadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, _stillShadowFbo);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(plan, true);
    }
    // The copy covers the whole live map, which is why that map is never cleared on its own. A
    // depth blit demands GL_NEAREST and matching depth formats, and both maps come from
    // MakeDepthMap with the same size.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _stillShadowFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _shadowFbo);
    glBlitFramebuffer(0, 0, _shadowSize, _shadowSize, 0, 0, _shadowSize, _shadowSize,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    DrawCasters(plan, false);
    // The camera passes expect counter-clockwise front faces, and the later layers set no offset
    // or culling of their own accord for meshes, so all three are put back here.
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

namespace {

// Meshes in their own xz plane take the flat variant: one normal for the whole mesh, and their
// patterns' noise drawn in two dimensions.
bool Flat(const MeshBatch& b) {
    return IsFlat(MeshKind(b._key / kShapeVariants));
}

}  // namespace

// Switches that hold for the whole frame, and each batch's pattern, shape and fog, are
// compiled in rather than branched on.
int GlDevice::MeshProgramIndex(const FramePlan& plan, const MeshBatch& batch) {
    // Tap counts fold into three levels: 0 without shadows, 1 for fewer than four taps, 2 for four
    // or more.
    const int taps = !plan._shadows ? 0 : plan._shadowTaps >= 4 ? 2 : 1;
    const int shading = (batch._fogShows ? 3 : 0) + taps;
    // Packs the choices as digits of one number, pattern lowest. Fog with four taps gives shading
    // 3 + 2 = 5; a flat batch with pattern 2 then gives (5 * 2 + 1) * 6 + 2 = 68. An out-of-range
    // pattern is clamped so it cannot spill into the flat digit.
    return (shading * 2 + (Flat(batch) ? 1 : 0)) * kPatternKinds +
           std::clamp(int(batch._pattern), 0, kPatternKinds - 1);
}

// Compiles the variant on its first use, in the middle of a frame, and keeps it under its index
// from then on.
GLuint GlDevice::MeshProgram(int index) {
    // The factors are fog on or off, three shadow levels, flat or not, and the patterns. A new
    // switch must change this count, the packing in MeshProgramIndex and the unpacking below
    // together.
    static_assert(kMeshPrograms == 2 * 3 * 2 * kPatternKinds);
    GLuint& program = _meshPrograms[index];
    if (!program) {
        // Undoes the packing: 68 gives pattern 68 % 6 = 2, flat 11 % 2 = 1 and shading 5, which
        // splits into tap level 2 and fog 1.
        const int pattern = index % kPatternKinds, flat = index / kPatternKinds % 2;
        const int shading = index / kPatternKinds / 2, taps = shading % 3;
        // The version directive has to open the shader source, so it is put here ahead of the
        // switches, and the mesh sources are appended after them.
        const std::string switches =
            "#version 300 es\n#define FOG " + std::to_string(shading / 3) +
            "\n#define SHADOW_TAPS " + std::to_string(taps == 2 ? 4 : taps) + "\n#define PATTERN " +
            std::to_string(pattern) + "\n#define FLAT " + std::to_string(flat) + "\n";
        const std::string vertex = switches + shaders::kMeshVertex;
        const std::string fragment = switches + shaders::kMeshFragment;
        program = Program(vertex.c_str(), fragment.c_str(), "mesh");
    }
    return program;
}

void GlDevice::SetMeshUniforms(const FramePlan& plan, GLuint p) {
    glUseProgram(p);
    SetMat(p, "uViewProjection", plan._projection * plan._view);
    SetMat(p, "uShadowMatrix", plan._shadowMatrix);
    glActiveTexture(GL_TEXTURE0);
    // The live shadow map stays on unit 0 for the whole mesh pass. Nothing DrawMeshes calls
    // afterwards binds another texture, so later programs and batches find it there.
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    glUniform1i(U(p, "uShadowMap"), 0);
    SetVec3(p, "uSunDirection", plan._sunDirection);
    // A plan without a sun may still hold a colour from before, as Clear does not reset it, so
    // black is sent instead.
    SetVec3(p, "uSunColor", plan._hasSun ? plan._sunColor : Vec3(0));
    glUniform1f(U(p, "uShadowStrength"), plan._shadowStrength);
    SetVec3(p, "uAmbientSky", plan._ambientSky);
    SetVec3(p, "uAmbientGround", plan._ambientGround);
    SetVec3(p, "uFogColor", plan._fogColor);
    glUniform1f(U(p, "uFogDensity"), plan._fogDensity);
    glUniform1f(U(p, "uFogStart"), plan._fogStart);
    SetVec3(p, "uCameraPosition", plan._cameraPosition);
    SetVec3(p, "uCameraForward", plan._cameraForward);
    SetVec3(p, "uFocus", plan._focus);
    glUniform1f(U(p, "uOrthographic"), plan._orthographic ? 1.0f : 0.0f);
    glUniform1i(U(p, "uPointCount"), plan._pointLights);
    // The arrays are sent only as far as they are filled; the shader learns the number from
    // `uPointCount`, so older entries beyond it may stay as they are.
    if (plan._pointLights > 0) {
        glUniform4fv(U(p, "uPointPositionRange"), plan._pointLights,
                     glm::value_ptr(plan._pointPositionRange[0]));
        glUniform4fv(U(p, "uPointColor"), plan._pointLights, glm::value_ptr(plan._pointColor[0]));
    }
}

// Each program in use gets the frame's uniforms once, when its first batch comes.
void GlDevice::DrawMeshes(const FramePlan& plan) {
    // Uniform values live in the program object, so going back to a program already set this frame
    // needs only glUseProgram. The set starts empty each call, because the plan's values change
    // between frames.
    std::bitset<kMeshPrograms> set;
    int current = -1;
    for (const MeshBatch& b : plan._batches) {
        const int index = MeshProgramIndex(plan, b);
        if (index != current) {
            const GLuint p = MeshProgram(index);
            if (set[size_t(index)]) {
                glUseProgram(p);
            } else {
                SetMeshUniforms(plan, p);
                set[size_t(index)] = true;
            }
            current = index;
        }
        DrawBatch(b, 0, b._count);
    }
    glDisable(GL_CULL_FACE);
}

void GlDevice::Draw3D(const FramePlan& plan) {
    glDisable(GL_SCISSOR_TEST);
    // Depth writing and scissoring also govern glClear. Had Draw2D's settings lingered, the clears
    // of the shadow map and the scene would be skipped or cut to a clip rectangle.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    if (plan._hasCamera) {
        if (!plan._instances.empty())
            Stream(_instanceBuffer, GL_ARRAY_BUFFER, plan._instances.data(),
                   plan._instances.size() * sizeof(MeshInstance));
        if (plan._shadows)
            DrawShadows(plan);
    }
    // Comes after the shadows because they leave their own framebuffer and viewport bound.
    BeginScene(plan);
    if (plan._hasCamera) {
        DrawMeshes(plan);
        // Transparent layers: decals on the surfaces, labels, then particles.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent layers are still tested against the meshes' depth but do not write their
        // own, so one layer cannot hide another that is drawn after it.
        glDepthMask(GL_FALSE);
        DrawDecals(plan);
        DrawLabels(plan);
        DrawParticles(plan);
        // The last particle list may have left additive blending on.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    ResolveScene();
}

void GlDevice::DrawDecals(const FramePlan& plan) {
    if (plan._decals.empty())
        return;
    const Vec3 light = plan._ambientSky * 0.6f + plan._sunColor * 0.45f;
    glUseProgram(_decalProgram);
    SetMat(_decalProgram, "uViewProjection", plan._projection * plan._view);
    // Decals get one light for all of them, capped per channel at 1.2: a channel that adds up to
    // 1.5 is sent as 1.2.
    SetVec3(_decalProgram, "uLight", glm::min(light, Vec3(1.2f)));
    glBindVertexArray(_quadVao);
    Stream(_streamBuffer, GL_ARRAY_BUFFER, plan._decals.data(),
           plan._decals.size() * sizeof(DecalInstance));
    const size_t stride = sizeof(DecalInstance);
    InstanceAttrib(1, 4, stride, offsetof(DecalInstance, _positionSize));
    InstanceAttrib(2, 4, stride, offsetof(DecalInstance, _normalRotation));
    InstanceAttrib(3, 4, stride, offsetof(DecalInstance, _color));
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the decals towards the camera, so they win the depth test against the
    // surface they lie on.
    glPolygonOffset(-1.0f, -4.0f);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(plan._decals.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Two triangles per glyph quad; the index buffer grows to the longest text seen and stays.
void GlDevice::EnsureTextIndices(int quads) {
    // Must run with `_textVao` bound, since that vertex array records the index buffer. The
    // binding comes before the early return so the array has it in either case.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _textEbo);
    if (quads * 6 <= _textIndices)
        return;
    std::vector<uint32_t> idx;
    idx.reserve(size_t(quads) * 12);
    // Builds twice the quads asked for, so slowly growing text does not rebuild the buffer each
    // frame. A request for 10 quads makes 120 indices, enough for 20; a later request for 15 needs
    // 90 and returns at once.
    for (int q = 0; q < quads * 2; ++q) {
        // Each quad owns four consecutive corners, so quad 3 starts at corner 12 and uses 12, 13,
        // 14 and 12, 14, 15. Indices are 32-bit because 16 bits would run out after 16384 quads.
        const uint32_t b = uint32_t(q) * 4;
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    _textIndices = int(idx.size());
}

void GlDevice::DrawLabels(const FramePlan& plan) {
    if (plan._text.empty())
        return;
    glUseProgram(_textProgram);
    SetMat(_textProgram, "uViewProjection", plan._projection * plan._view);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlas);
    glUniform1i(U(_textProgram, "uAtlas"), 0);
    glBindVertexArray(_textVao);
    Stream(_textVbo, GL_ARRAY_BUFFER, plan._text.data(), plan._text.size() * sizeof(TextVertex));
    const int quads = int(plan._text.size() / 4);
    EnsureTextIndices(quads);
    const size_t stride = sizeof(TextVertex);
    Attrib(0, 3, stride, offsetof(TextVertex, _position));
    Attrib(1, 2, stride, offsetof(TextVertex, _uv));
    Attrib(2, 4, stride, offsetof(TextVertex, _color));
    glEnable(GL_POLYGON_OFFSET_FILL);
    // A stronger pull than the decals get, so labels stay in front of a surface at nearly the same
    // depth.
    glPolygonOffset(-1.0f, -8.0f);
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlDevice::DrawParticles(const FramePlan& plan) {
    // The inverse view matrix takes camera space to the world, so its first two columns are the
    // camera's right and up directions there; the shader gets them to turn the quads to the
    // viewer.
    const Mat4 inv = glm::inverse(plan._view);
    const Vec3 right(inv[0]), up(inv[1]);
    // Blended particles go first and additive ones add their light over them; the other order
    // would let blended particles dim it.
    for (const bool additive : {false, true}) {
        const std::vector<ParticleInstance>& list =
            additive ? plan._particlesAdd : plan._particlesBlend;
        if (list.empty())
            continue;
        glUseProgram(_particleProgram);
        SetMat(_particleProgram, "uViewProjection", plan._projection * plan._view);
        SetVec3(_particleProgram, "uCameraRight", right);
        SetVec3(_particleProgram, "uCameraUp", up);
        glUniform1f(U(_particleProgram, "uAdditive"), additive ? 1.0f : 0.0f);
        // Additive blending ignores source alpha in the blend itself, so the shader is told
        // through `uAdditive` which mode is on.
        if (additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(_quadVao);
        Stream(_streamBuffer, GL_ARRAY_BUFFER, list.data(), list.size() * sizeof(ParticleInstance));
        const size_t stride = sizeof(ParticleInstance);
        InstanceAttrib(1, 4, stride, offsetof(ParticleInstance, _positionSize));
        InstanceAttrib(2, 4, stride, offsetof(ParticleInstance, _color));
        InstanceAttrib(3, 1, stride, offsetof(ParticleInstance, _spin));
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(list.size()));
    }
}

// A scene shaded at fewer pixels is stretched over the whole frame before the canvas goes on
// top at full size. A blit costs a software rasteriser about half what a textured quad does, but
// cannot stretch into a multisampled window, which takes the quad instead.
void GlDevice::ResolveScene() {
    const bool scaled = _sceneWidth != _width || _sceneHeight != _height;
    const GLuint target = _offscreen ? _frame._fbo : 0;
    // Bound and sized to full resolution even when there is nothing to stretch, so the final
    // target is current when Draw3D ends.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, _width, _height);
    if (!scaled)
        return;
    if (_offscreen || !_windowMultisampled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _scene._fbo);
        glBlitFramebuffer(0, 0, _sceneWidth, _sceneHeight, 0, 0, _width, _height,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        // The blit left the scene as the read framebuffer; this binds the final target for both
        // reading and drawing again.
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        return;
    }
    const float w = float(_width), h = float(_height);
    const Vec4 white(1);
    // Window pixels run down from the top; the scene's texture rows run up from the bottom.
    const Vertex2D quad[6] = {{{0, 0}, {0, 1}, white}, {{w, 0}, {1, 1}, white},
                              {{w, h}, {1, 0}, white}, {{0, 0}, {0, 1}, white},
                              {{w, h}, {1, 0}, white}, {{0, h}, {0, 0}, white}};
    // The quad must replace every pixel as it is, so neither the depth left in the window nor the
    // scene's alpha may affect it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(_uiProgram);
    glUniform2f(U(_uiProgram, "uScreen"), w, h);
    glUniform1i(U(_uiProgram, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _scene._color);
    glBindVertexArray(_uiVao);
    Stream(_uiVbo, GL_ARRAY_BUFFER, quad, sizeof quad);
    const size_t stride = sizeof(Vertex2D);
    Attrib(0, 2, stride, offsetof(Vertex2D, _position));
    Attrib(1, 2, stride, offsetof(Vertex2D, _uv));
    Attrib(2, 4, stride, offsetof(Vertex2D, _color));
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

void GlDevice::Draw2D(const FramePlan& plan) {
    glBindFramebuffer(GL_FRAMEBUFFER, _offscreen ? _frame._fbo : 0);
    const int width = _width, height = _height;
    glViewport(0, 0, width, height);
    if (plan._uiBatches.empty())
        return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha is accumulated separately so an opaque target stays opaque: drawing alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Both programs read the same two units: 0 for the batch's texture, 1 for the font atlas. The
    // atlas stays bound throughout while the loop changes unit 0 alone.
    for (const GLuint p : {_glyphProgram, _uiProgram}) {
        glUseProgram(p);
        glUniform2f(U(p, "uScreen"), float(width), float(height));
        glUniform1i(U(p, "uTexture"), 0);
        glUniform1i(U(p, "uAtlas"), 1);
    }
    // Matches the program the loop above put in use last; reordering that list without changing
    // this would let the first batch draw with the wrong program.
    GLuint current = _uiProgram;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _atlas);
    glBindVertexArray(_uiVao);
    Stream(_uiVbo, GL_ARRAY_BUFFER, plan._ui.data(), plan._ui.size() * sizeof(Vertex2D));
    const size_t stride = sizeof(Vertex2D);
    Attrib(0, 2, stride, offsetof(Vertex2D, _position));
    Attrib(1, 2, stride, offsetof(Vertex2D, _uv));
    Attrib(2, 4, stride, offsetof(Vertex2D, _color));
    glActiveTexture(GL_TEXTURE0);
    for (const Batch2D& b : plan._uiBatches) {
        const GLuint program = b._texture == 0 ? _glyphProgram : _uiProgram;
        if (program != current) {
            glUseProgram(program);
            current = program;
        }
        auto it = _textures.find(b._texture);
        glBindTexture(GL_TEXTURE_2D, it == _textures.end() ? _white : it->second);
        const ClipRect& c = b._clip;
        // Sides at or beyond 1e8 count as unlimited. One nearer side is enough to switch clipping
        // on, and the others are then cut to the target's edges.
        if (c._x0 > -1e8f || c._y0 > -1e8f || c._x1 < 1e8f || c._y1 < 1e8f) {
            glEnable(GL_SCISSOR_TEST);
            const int x0 = std::max(0, int(c._x0)), y0 = std::max(0, int(c._y0));
            const int x1 = std::min(width, int(c._x1)), y1 = std::min(height, int(c._y1));
            // Clip rectangles run down from the top, GL's scissor box up from the bottom. In a
            // target 720 high, a clip from y 100 to 300 becomes y 420 with height 200. A clip that
            // is empty or outside the target gets size 0, as GL rejects negative sizes.
            glScissor(x0, height - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, GLint(b._first), GLsizei(b._count));
    }
    // Returns to the state 3D drawing expects; the last batch may have left its clip on.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace hh
