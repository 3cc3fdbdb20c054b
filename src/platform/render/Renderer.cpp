#include "platform/render/Renderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/RunReport.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/FramePlan.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextLabel3D.h"
#include "platform/render/Window.h"

namespace hh {

namespace {

Vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
Vec3 ToVec3(const Color& c) {
    return {c.r, c.g, c.b};
}

// The shape variant of a mesh and the scale that stretches the generated unit mesh to `size`.
uint16_t ShapeKey(MeshKind kind, const Vec3& size, Vec3& scale) {
    scale = size;
    int variant = 0;
    if (kind == MeshKind::Capsule) {
        const float width = std::max(size.x, 1e-4f);
        const float ratio = std::clamp(size.y / width, 1.0f, 1.0f + (kShapeVariants - 1) / 4.0f);
        variant = int(std::lround((ratio - 1) * 4));
        scale.y = size.y / (1.0f + float(variant) / 4.0f);
    } else if (kind == MeshKind::Plane) {
        scale.y = 1;
    }
    return uint16_t(int(kind) * kShapeVariants + variant);
}

// The six planes of a view-projection's clip volume (x, y and z in -1..1), normals inward.
void Planes(const Mat4& m, Vec4 out[6]) {
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    out[0] = row3 + row0;
    out[1] = row3 - row0;
    out[2] = row3 + row1;
    out[3] = row3 - row1;
    out[4] = row3 + row2;
    out[5] = row3 - row2;
}

bool SphereInside(const Vec4 planes[6], const Vec3& centre, float radius) {
    for (int i = 0; i < 6; ++i) {
        const Vec3 n(planes[i]);
        if (glm::dot(n, centre) + planes[i].w < -radius * glm::length(n))
            return false;
    }
    return true;
}

}  // namespace

Renderer::Renderer(Engine& engine, Window* window)
    : EngineSystem(engine, kKind),
      _engine(engine),
      _window(window),
      _plan(std::make_unique<FramePlan>()) {
    _keyCounts.assign(size_t(6 * kShapeVariants * 2), 0);
    if (_window) {
        _device = std::make_unique<GlDevice>();
        _window->SetFrameFinisher([this] { FinishFrame(); });
    }
}

Renderer::~Renderer() {
    RunReport::RemoveProviders(this);
    if (_window)
        _window->SetFrameFinisher(nullptr);
}

Vec2 Renderer::ScreenSize() const {
    if (_window)
        return _window->DrawableSize();
    return _headlessSize;
}

int Renderer::MeshInstances() const {
    return int(_plan->_instances.size());
}

int Renderer::DrawCalls() const {
    return _drawCalls3D + int(_plan->_uiBatches.size());
}

void Renderer::OnSceneUnloaded() {
    _decals.Clear();
    _cameras.Reset();
}

void Renderer::Render() {
    FramePlan& plan = *_plan;
    plan._instances.clear();
    plan._batches.clear();
    plan._particlesBlend.clear();
    plan._particlesAdd.clear();
    plan._decals.clear();
    plan._text.clear();
    plan._ui.clear();
    plan._uiBatches.clear();
    plan._hasCamera = false;

    const float dt = _engine.GetTime().DeltaTime();
    const float realDt = _engine.GetTime().UnscaledDeltaTime();
    Camera* main = Camera::Main(_engine);
    _cameras.Update(_engine, main, realDt);
    GatherParticles(dt);

    if (main) {
        const Vec2 screen = ScreenSize();
        const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
        const Transform& t = main->GetTransform();
        plan._hasCamera = true;
        plan._view = main->ViewMatrix();
        plan._projection = main->ProjectionMatrix(aspect);
        plan._cameraPosition = t.Position();
        plan._cameraForward = glm::normalize(t.Forward());
        plan._orthographic = main->_orthographic;
        plan._background = main->_backgroundColor;
        // The point the camera looks at on the ground anchors the shadow map and the fog.
        const Vec3 f = plan._cameraForward;
        float distance = main->_orthographic ? 20.0f : 15.0f;
        if (f.y < -0.05f)
            distance = std::min(-plan._cameraPosition.y / f.y, 60.0f);
        if (distance < 0)
            distance = 0;
        plan._focus = plan._cameraPosition + f * distance;
        GatherLights();
        // Shadow box: covers what the camera sees around its focus.
        if (plan._hasSun) {
            const float radius = main->_orthographic
                                     ? main->_orthographicSize * std::max(aspect, 1.0f) * 1.5f + 4
                                     : 28.0f;
            const Vec3 d = plan._sunDirection;
            const Vec3 up = std::abs(d.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
            Mat4 view = glm::lookAt(plan._focus - d * 60.0f, plan._focus, up);
            // Snap to whole shadow texels so the edges do not crawl as the camera follows.
            const float texel = 2 * radius / 2048.0f;
            Vec4 origin = view * Vec4(0, 0, 0, 1);
            const Vec2 snapped = glm::floor(Vec2(origin) / texel) * texel;
            view = glm::translate(Mat4(1.0f), Vec3(snapped - Vec2(origin), 0)) * view;
            plan._shadowMatrix = glm::ortho(-radius, radius, -radius, radius, 1.0f, 160.0f) * view;
        }
        GatherMeshes();
        GatherDecals();
        GatherLabels();
    }
    _drawCalls3D = plan.DrawCalls3D();
    if (_device && _window && _window->BeginFrame()) {
        const Vec2 size = _window->DrawableSize();
        _device->Draw3D(plan, int(size.x), int(size.y));
    }
}

void Renderer::GatherLights() {
    FramePlan& plan = *_plan;
    plan._hasSun = false;
    plan._pointLights = 0;
    const RenderSettings* s = RenderSettings::Active(_engine);
    plan._ambientSky = ToVec3(s ? s->_ambientSky : RenderSettings::kAmbientSky);
    plan._ambientGround = ToVec3(s ? s->_ambientGround : RenderSettings::kAmbientGround);
    plan._fogColor = ToVec3(s ? s->_fogColor : RenderSettings::kFogColor);
    plan._fogDensity = s ? s->_fogDensity : RenderSettings::kFogDensity;
    plan._fogStart = s ? s->_fogStart : RenderSettings::kFogStart;
    plan._shadowStrength = s ? s->_shadowStrength : RenderSettings::kShadowStrength;

    // The nearest point lights to the focus, kept sorted by distance in a fixed array.
    float nearest[kMaxPointLights];
    for (Light* light : _engine.Enabled<Light>()) {
        if (light->_type == LightType::Directional) {
            if (!plan._hasSun) {
                plan._hasSun = true;
                plan._sunDirection = glm::normalize(light->GetTransform().Forward());
                plan._sunColor = ToVec3(light->_color) * light->_intensity;
            }
            continue;
        }
        if (light->_intensity <= 0 || light->_range <= 0)
            continue;
        const Vec3 p = light->GetTransform().Position();
        const float d = glm::distance(p, plan._focus) - light->_range;
        int at = plan._pointLights;
        if (at == kMaxPointLights && d >= nearest[kMaxPointLights - 1])
            continue;
        if (at == kMaxPointLights)
            --at;
        while (at > 0 && nearest[at - 1] > d) {
            nearest[at] = nearest[at - 1];
            plan._pointPositionRange[at] = plan._pointPositionRange[at - 1];
            plan._pointColor[at] = plan._pointColor[at - 1];
            --at;
        }
        nearest[at] = d;
        plan._pointPositionRange[at] = Vec4(p, light->_range);
        plan._pointColor[at] = Vec4(ToVec3(light->_color) * light->_intensity, 0);
        plan._pointLights = std::min(plan._pointLights + 1, kMaxPointLights);
    }
}

void Renderer::GatherMeshes() {
    FramePlan& plan = *_plan;
    const auto& items = _engine.Enabled<MeshRenderer>();
    std::fill(_keyCounts.begin(), _keyCounts.end(), 0u);
    // Meshes outside the view are left out, unless they cast a shadow into it.
    Vec4 view[6], shadow[6];
    Planes(plan._projection * plan._view, view);
    if (plan._hasSun)
        Planes(plan._shadowMatrix, shadow);
    _models.resize(items.size());
    _keep.resize(items.size());
    Vec3 scale;
    // Counting pass: instances per shape, casters and the rest apart.
    for (size_t i = 0; i < items.size(); ++i) {
        MeshRenderer* m = items[i];
        _keep[i] = false;
        if (m->HiddenByBody())
            continue;
        const uint16_t key = ShapeKey(m->_mesh, m->_size, scale);
        const Mat4 model = glm::scale(m->GetTransform().WorldMatrix(), scale);
        const float height =
            m->_mesh == MeshKind::Capsule ? 1.0f + float(key % kShapeVariants) / 4.0f : 1.0f;
        const float radius =
            0.5f * (glm::length(Vec3(model[0])) + glm::length(Vec3(model[1])) * height +
                    glm::length(Vec3(model[2])));
        const Vec3 centre(model[3]);
        if (!SphereInside(view, centre, radius) &&
            !(plan._hasSun && m->_castShadows && SphereInside(shadow, centre, radius)))
            continue;
        _keep[i] = true;
        _models[i] = model;
        ++_keyCounts[size_t(key) * 2 + (m->_castShadows ? 0 : 1)];
    }
    uint32_t total = 0;
    const size_t keys = _keyCounts.size() / 2;
    for (size_t k = 0; k < keys; ++k) {
        const uint32_t casters = _keyCounts[k * 2], others = _keyCounts[k * 2 + 1];
        if (!casters && !others)
            continue;
        plan._batches.push_back({uint16_t(k), total, casters + others, casters});
        // From here on the counts are the next free slot of each group.
        _keyCounts[k * 2] = total;
        _keyCounts[k * 2 + 1] = total + casters;
        total += casters + others;
    }
    plan._instances.resize(total);
    for (size_t i = 0; i < items.size(); ++i) {
        if (!_keep[i])
            continue;
        MeshRenderer* m = items[i];
        const uint16_t key = ShapeKey(m->_mesh, m->_size, scale);
        MeshInstance& inst =
            plan._instances[_keyCounts[size_t(key) * 2 + (m->_castShadows ? 0 : 1)]++];
        inst._model = _models[i];
        inst._color = ToVec4(m->_material._color);
        inst._params = Vec4(float(m->_material._texture), m->_material._textureScale,
                            m->_material._emission, 0);
    }
}

void Renderer::GatherParticles(float dt) {
    FramePlan& plan = *_plan;
    for (ParticleEffect* e : _engine.Enabled<ParticleEffect>()) {
        e->Simulate(dt, _effectsRandom);
        const ParticlePreset& p = GetParticlePreset(e->_kind);
        auto& out = p._additive ? plan._particlesAdd : plan._particlesBlend;
        for (const Particle& q : e->Particles()) {
            const float t = q._age / q._life;
            const Color start = Color::Lerp(p._colorA, p._colorB, q._shade);
            const Color c = Color::Lerp(start, p._colorEnd, t * t);
            const float size = (p._sizeStart + (p._sizeEnd - p._sizeStart) * t) * q._size;
            out.push_back({Vec4(q._position, size), ToVec4(c), q._spin + t * 2});
        }
    }
}

void Renderer::GatherDecals() {
    for (size_t i = 0; i < _decals.Count(); ++i) {
        const Decal& d = _decals.At(i);
        _plan->_decals.push_back(
            {Vec4(d._position, d._size), Vec4(d._normal, d._rotation), ToVec4(d._color)});
    }
}

void Renderer::GatherLabels() {
    const Font& font = Font::Shared();
    for (TextLabel3D* label : _engine.Enabled<TextLabel3D>()) {
        if (label->_text.empty())
            continue;
        _glyphs.clear();
        font.Layout(label->_text, label->_fontSize, uint8_t(label->_fontStyle), label->_color,
                    label->_alignment, Vec2(0), Vec2(0), true, _glyphs);
        const Mat4& m = label->GetTransform().WorldMatrix();
        for (const GlyphQuad& g : _glyphs) {
            // Italic without its own face leans the glyph: x shifts with the height above its foot.
            auto corner = [&](float x, float y, float u, float v) {
                const float leaned = x + g._shear * (g._max.y - y);
                _plan->_text.push_back(
                    {Vec3(m * Vec4(leaned, -y, 0, 1)), Vec2(u, v), ToVec4(g._color)});
            };
            corner(g._min.x, g._min.y, g._uvMin.x, g._uvMin.y);
            corner(g._max.x, g._min.y, g._uvMax.x, g._uvMin.y);
            corner(g._max.x, g._max.y, g._uvMax.x, g._uvMax.y);
            corner(g._min.x, g._max.y, g._uvMin.x, g._uvMax.y);
        }
    }
}

uint32_t Renderer::CreateTexture(int width, int height, const uint8_t* rgba) {
    if (_device && _window)
        return _device->CreateTexture(width, height, rgba);
    return _nextHeadlessTexture++;
}

void Renderer::AddUiTriangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c,
                             uint32_t texture, const ClipRect& clip) {
    FramePlan& plan = *_plan;
    auto same = [](const ClipRect& x, const ClipRect& y) {
        return x._x0 == y._x0 && x._y0 == y._y0 && x._x1 == y._x1 && x._y1 == y._y1;
    };
    if (plan._uiBatches.empty() || plan._uiBatches.back()._texture != texture ||
        !same(plan._uiBatches.back()._clip, clip))
        plan._uiBatches.push_back({texture, clip, uint32_t(plan._ui.size()), 0});
    plan._ui.push_back(a);
    plan._ui.push_back(b);
    plan._ui.push_back(c);
    plan._uiBatches.back()._count += 3;
}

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
    // Corners are mapped linearly to texture coordinates before the quad turns.
    auto vertex = [&](Vec2 p) {
        const Vec2 uv = uvLo + (size.x != 0 && size.y != 0 ? (p - lo) / size : Vec2(0)) * uvSize;
        const Vec2 d = p - centre;
        return Vertex2D{centre + Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs), uv, color, 0};
    };
    if (q._fill == FillMethod::Radial && amount < 1) {
        // A pie from the origin side, clockwise on screen; angle 0 points up.
        const float start = q._fillOrigin == 0   ? 180.f
                            : q._fillOrigin == 1 ? 90.f
                            : q._fillOrigin == 2 ? 0.f
                                                 : 270.f;
        const float sweep = 360.0f * amount;
        const Vec2 half = size * 0.5f;
        const float cornerAngle = std::atan2(half.x, half.y) * math::kRad2Deg;
        float angles[8];
        int n = 0;
        angles[n++] = 0;
        const float corners[4] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle,
                                  360 - cornerAngle};
        for (float c : corners) {
            const float rel = std::fmod(c - start + 720.0f, 360.0f);
            if (rel > 0 && rel < sweep)
                angles[n++] = rel;
        }
        angles[n++] = sweep;
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && angles[j - 1] > angles[j]; --j)
                std::swap(angles[j - 1], angles[j]);
        auto edge = [&](float rel) {
            const float a = (start + rel) * math::kDeg2Rad;
            const Vec2 dir(std::sin(a), -std::cos(a));
            const float sx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e9f;
            const float sy = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e9f;
            return centre + dir * std::min(sx, sy);
        };
        const Vertex2D c = vertex(centre);
        for (int i = 0; i + 1 < n; ++i)
            AddUiTriangle(c, vertex(edge(angles[i])), vertex(edge(angles[i + 1])), q._texture,
                          q._clip);
        return;
    }
    const Vertex2D a = vertex(lo), b = vertex({hi.x, lo.y}), c = vertex(hi),
                   d = vertex({lo.x, hi.y});
    AddUiTriangle(a, b, c, q._texture, q._clip);
    AddUiTriangle(a, c, d, q._texture, q._clip);
}

void Renderer::DrawText(const Text2D& text) {
    if (text._text.empty() || text._color.a <= 0)
        return;
    _glyphs.clear();
    Font::Shared().Layout(text._text, text._size, text._style, text._color, text._align, text._min,
                          text._max, false, _glyphs);
    for (const GlyphQuad& g : _glyphs) {
        const float shear = g._shear * (g._max.y - g._min.y);
        const Vec4 c = ToVec4(g._color);
        const Vertex2D a{{g._min.x + shear, g._min.y}, g._uvMin, c, 1};
        const Vertex2D b{{g._max.x + shear, g._min.y}, {g._uvMax.x, g._uvMin.y}, c, 1};
        const Vertex2D d{g._max, g._uvMax, c, 1};
        const Vertex2D e{{g._min.x, g._max.y}, {g._uvMin.x, g._uvMax.y}, c, 1};
        AddUiTriangle(a, b, d, 0, text._clip);
        AddUiTriangle(a, d, e, 0, text._clip);
    }
}

Vec2 Renderer::MeasureText(std::string_view text, float size, uint8_t style) {
    return Font::Shared().Measure(text, size, style, false);
}

void Renderer::FinishFrame() {
    if (_device && _window) {
        const Vec2 size = _window->DrawableSize();
        _device->Draw2D(*_plan, int(size.x), int(size.y));
    }
}

}  // namespace hh
