/*
 * Collects each frame into one plan and hands it to the GL device when there is a window. Render
 * clears the plan, advances cameras and particles, gathers the scene for the main camera and draws
 * the 3D part; DrawQuad and DrawText append HUD triangles to the same plan, and FinishFrame,
 * called back by the window, draws those. Headless, the plan is built and counted but no device
 * exists. HUD drawing therefore belongs after Render and before the window finishes the frame.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/RendererData.h"
#include "platform/render/Window.h"

namespace hh {

namespace {

// Room made up front for the HUD's triangles (three vertices each) and their batches.
constexpr size_t kUiVertexRoom = 3 * 4096;
constexpr size_t kUiBatchRoom = 256;

Vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

namespace detail {

bool RendererData::Draws() const {
    return _device && _window;
}

}  // namespace detail

Renderer::Renderer(Engine& engine, Window* window)
    : EngineSystem(engine, kKind), _data(std::make_unique<detail::RendererData>()) {
    _data->_engine = &engine;
    _data->_window = window;
    // Room for a busy HUD's triangles, so a panel shown in play for the first time does not
    // grow the frame's lists.
    _data->_plan._ui.reserve(kUiVertexRoom);
    _data->_plan._uiBatches.reserve(kUiBatchRoom);
    if (window) {
        _data->_device = std::make_unique<GlDevice>();
        window->SetFrameFinisher([this] { FinishFrame(); });
    }
}

// The callback set in the constructor captures `this`, so it is removed here; the window must
// still be alive.
Renderer::~Renderer() {
    if (_data->_window)
        _data->_window->SetFrameFinisher(nullptr);
}

bool Renderer::Headless() const {
    return _data->_window == nullptr;
}

// An offscreen size wins over the window, and the window over the headless size. Only the
// offscreen width is tested, so a width of 0 turns it off.
Vec2 Renderer::ScreenSize() const {
    if (_data->_offscreenWidth > 0)
        return Vec2(float(_data->_offscreenWidth), float(_data->_offscreenHeight));
    if (_data->_window)
        return _data->_window->DrawableSize();
    return _data->_headlessSize;
}

void Renderer::SetHeadlessScreenSize(Vec2 pixels) {
    _data->_headlessSize = pixels;
}

void Renderer::SetOffscreenSize(int width, int height) {
    _data->_offscreenWidth = std::max(width, 0);
    _data->_offscreenHeight = std::max(height, 0);
}

void Renderer::WaitForGpu() {
    if (_data->Draws())
        _data->_device->WaitForGpu();
}

void Renderer::SetQuality(GraphicsQuality quality) {
    _data->_quality = quality;
}

GraphicsQuality Renderer::Quality() const {
    return _data->_quality;
}

int Renderer::MeshInstances() const {
    return int(_data->_plan._instances.size());
}

// The 3D count is fixed by Render, while the 2D part grows as the HUD is drawn.
int Renderer::DrawCalls() const {
    return _data->_drawCalls3D + int(_data->_plan._uiBatches.size());
}

int64_t Renderer::Triangles() const {
    return _data->_triangles;
}

// Not stored: each call walks the plan's triangles again, at the shading scale the last Render
// set.
int64_t Renderer::FragmentsEstimate() const {
    return detail::EstimateFragments(*_data, ScreenSize());
}

uint64_t Renderer::StillShadowDraws() const {
    return _data->_stillShadowDraws;
}

uint64_t Renderer::FramesRendered() const {
    return _data->_frames;
}

// An average since the first frame, not a recent rate. Intervals are counted, not frames: 61
// frames over one second give 60.
double Renderer::FramesPerSecond() const {
    const double seconds =
        std::chrono::duration<double>(_data->_lastFrame - _data->_firstFrame).count();
    return _data->_frames > 1 && seconds > 0 ? double(_data->_frames - 1) / seconds : 0.0;
}

void Renderer::OnSceneUnloaded() {
    _decals.Clear();
    _cameras.Reset();
}

void Renderer::Render() {
    detail::RendererData& data = *_data;
    FramePlan& plan = data._plan;
    plan.Clear();
    const auto now = std::chrono::steady_clock::now();
    if (data._frames++ == 0)
        data._firstFrame = now;
    data._lastFrame = now;

    Engine& engine = *data._engine;
    const float dt = engine.GetTime().DeltaTime();
    const float realDt = engine.GetTime().UnscaledDeltaTime();
    Camera* main = Camera::Main(engine);
    _cameras.Update(engine, main, realDt);
    // Runs with or without a main camera, so effects keep to game time even when nothing shows
    // them.
    detail::GatherParticles(data, dt, _effectsRandom);
    if (main) {
        detail::PlaceCamera(data, *main, ScreenSize());
        detail::GatherLights(data);
        detail::PlaceShadowBox(data);
        detail::GatherMeshes(data);
        detail::GatherDecals(data, _decals);
        detail::GatherLabels(data);
    }
    // Decided before the triangles are counted, since CountTriangles adds the still casters only
    // when this is set.
    plan._redrawStillShadows =
        plan._shadows &&
        data._shadowCache.Stale(plan._shadowMatrix, plan._shadowMapSize, plan._stillSignature);
    data._drawCalls3D = plan.DrawCalls3D();
    data._triangles = detail::CountTriangles(data);
    // A measured offscreen frame is shaded at its full size.
    const bool offscreen = data._offscreenWidth > 0;
    // Set headless too, because FragmentsEstimate reads it: a scale of 0.75 would shade a 1600 by
    // 900 screen at 1200 by 675.
    data._shadedScale = offscreen ? 1.0f : PresetFor(data._quality)._resolutionScale;
    // Headless counts as drawn, so the shadow cache and its counter advance there as they do with
    // a window.
    bool drawn = !data.Draws();
    if (data.Draws() && data._window->BeginFrame()) {
        const Vec2 screen = ScreenSize();
        data._device->SetTarget(int(screen.x), int(screen.y), data._shadedScale, offscreen);
        data._device->Draw3D(plan);
        drawn = true;
    }
    // A frame the window skipped leaves the kept shadow map as it was.
    if (plan._redrawStillShadows && drawn) {
        data._shadowCache.Keep(plan._shadowMatrix, plan._shadowMapSize, plan._stillSignature);
        ++data._stillShadowDraws;
    }
}

uint32_t Renderer::CreateTexture(int width, int height, const uint8_t* rgba) {
    if (_data->Draws())
        return _data->_device->CreateTexture(width, height, rgba);
    return _data->_nextHeadlessTexture++;
}

namespace {

void AddUiTriangle(FramePlan& plan, const Vertex2D& a, const Vertex2D& b, const Vertex2D& c,
                   uint32_t texture, const ClipRect& clip) {
    auto same = [](const ClipRect& x, const ClipRect& y) {
        return x._x0 == y._x0 && x._y0 == y._y0 && x._x1 == y._x1 && x._y1 == y._y1;
    };
    // Only the last batch can grow, which keeps the drawing order: textures 1, 2, 1 make three
    // batches. _count is in vertices.
    if (plan._uiBatches.empty() || plan._uiBatches.back()._texture != texture ||
        !same(plan._uiBatches.back()._clip, clip))
        plan._uiBatches.push_back({texture, clip, uint32_t(plan._ui.size()), 0});
    plan._ui.push_back(a);
    plan._ui.push_back(b);
    plan._ui.push_back(c);
    plan._uiBatches.back()._count += 3;
}

}  // namespace

void Renderer::DrawQuad(const Quad2D& quad) {
    Quad2D q = quad;
    const float amount = math::Clamp01(q._fillAmount);
    if (amount <= 0 || q._color.a <= 0 || !CutStraightFill(q))
        return;
    const Vec2 lo = q._min, hi = q._max, uvLo = q._uvMin, uvHi = q._uvMax;
    const Vec2 size = hi - lo, uvSize = uvHi - uvLo;
    // A cut quad still turns about the centre of the whole one.
    const Vec2 centre = (quad._min + quad._max) * 0.5f;
    const float rad = q._rotationDegrees * math::kDeg2Rad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const Vec4 color = ToVec4(q._color);
    // Corners are mapped linearly to texture coordinates before the quad turns. A plain quad
    // is drawn with the glyphs, from the atlas's solid texel.
    const bool plain = q._texture == 0;
    const Vec2 white = Font::WhiteUv();
    auto vertex = [&](Vec2 p) {
        // A quad with no width or no height takes uvLo, which avoids dividing by zero.
        const Vec2 uv = uvLo + (size.x != 0 && size.y != 0 ? (p - lo) / size : Vec2(0)) * uvSize;
        const Vec2 d = p - centre;
        // Screen y points down, so positive degrees turn clockwise.
        return Vertex2D{centre + Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs), plain ? white : uv,
                        color};
    };
    if (q._fill == FillMethod::Radial && amount < 1) {
        // A pie from the origin side, clockwise on screen; angle 0 points up.
        const float start = q._fillOrigin == 0   ? 180.f
                            : q._fillOrigin == 1 ? 90.f
                            : q._fillOrigin == 2 ? 0.f
                                                 : 270.f;
        const float sweep = 360.0f * amount;
        const Vec2 half = size * 0.5f;
        // Angle from straight up to the top right corner: 45 for a square, about 63.4 for a quad
        // 200 wide and 100 high. The other three corners mirror it.
        const float cornerAngle = std::atan2(half.x, half.y) * math::kRad2Deg;
        // At most six are used: the start, four corners and the end.
        float angles[8];
        int n = 0;
        angles[n++] = 0;
        const float corners[4] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle,
                                  360 - cornerAngle};
        for (float c : corners) {
            // Corner angle measured from the start of the pie; adding 720 keeps fmod's input
            // positive. Corners inside the sweep become points of the fan, or a straight edge
            // would cut them off. For a square starting on the right (90) and half full, the sweep
            // is 180 and the corners at 135 and 225 give 45 and 135, making three triangles.
            const float rel = std::fmod(c - start + 720.0f, 360.0f);
            if (rel > 0 && rel < sweep)
                angles[n++] = rel;
        }
        angles[n++] = sweep;
        // Wrapping can put the corners out of order: from a start of 90 a square's come as 315,
        // 45, 135, 225.
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && angles[j - 1] > angles[j]; --j)
                std::swap(angles[j - 1], angles[j]);
        auto edge = [&](float rel) {
            const float a = (start + rel) * math::kDeg2Rad;
            const Vec2 dir(std::sin(a), -std::cos(a));
            // Distances along dir to the vertical and horizontal sides; the nearer one is on the
            // outline. The 1e9 is for a side parallel to dir, where the division would be by zero,
            // and lets the other side win.
            const float sx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e9f;
            const float sy = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e9f;
            return centre + dir * std::min(sx, sy);
        };
        const Vertex2D c = vertex(centre);
        for (int i = 0; i + 1 < n; ++i)
            AddUiTriangle(_data->_plan, c, vertex(edge(angles[i])), vertex(edge(angles[i + 1])),
                          q._texture, q._clip);
        return;
    }
    const Vertex2D a = vertex(lo), b = vertex({hi.x, lo.y}), c = vertex(hi),
                   d = vertex({lo.x, hi.y});
    AddUiTriangle(_data->_plan, a, b, c, q._texture, q._clip);
    AddUiTriangle(_data->_plan, a, c, d, q._texture, q._clip);
}

void Renderer::DrawText(const Text2D& text) {
    if (text._text.empty() || text._color.a <= 0)
        return;
    // The list lives in _data to keep its capacity from one text to the next.
    std::vector<GlyphQuad>& glyphs = _data->_glyphs;
    glyphs.clear();
    Font::Shared().Layout(text._text, text._size, text._style, text._color, text._align, text._min,
                          text._max, false, glyphs);
    for (const GlyphQuad& g : glyphs) {
        // Only the top edge shifts: a shear of 0.2 on a glyph 20 high moves it 4 to the right and
        // leaves the bottom edge in place.
        const float shear = g._shear * (g._max.y - g._min.y);
        const Vec4 c = ToVec4(g._color);
        const Vertex2D a{{g._min.x + shear, g._min.y}, g._uvMin, c};
        const Vertex2D b{{g._max.x + shear, g._min.y}, {g._uvMax.x, g._uvMin.y}, c};
        const Vertex2D d{g._max, g._uvMax, c};
        const Vertex2D e{{g._min.x, g._max.y}, {g._uvMin.x, g._uvMax.y}, c};
        // Texture 0, as for plain quads, so text and panels under the same clip can share a batch.
        AddUiTriangle(_data->_plan, a, b, d, 0, text._clip);
        AddUiTriangle(_data->_plan, a, d, e, 0, text._clip);
    }
}

Vec2 Renderer::MeasureText(std::string_view text, float size, uint8_t style) {
    return Font::Shared().Measure(text, size, style, false);
}

void Renderer::FinishFrame() {
    if (_data->Draws())
        _data->_device->Draw2D(_data->_plan);
}

}  // namespace hh
