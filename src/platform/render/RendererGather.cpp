// The renderer's frame plan: what the camera sees, which lights reach what, and the instanced
// batches of meshes, particles, decals and labels, all gathered on the CPU.
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/DecalRing.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RendererData.h"
#include "platform/render/ShadowCache.h"
#include "platform/render/TextLabel3D.h"

namespace hh::detail {

namespace {

// Instance groups: each generated mesh with each surface pattern, twice, as authored and
// mirrored (a negative scale turns its triangles inside out, so those are drawn without
// back-face culling). A pattern is a program of its own: a software rasteriser shades every
// branch of a chain of patterns, so one program for all would pay for all of them per pixel.
constexpr size_t kMeshKeys = size_t(kMeshKinds * kShapeVariants);
constexpr size_t kGroups = size_t(kPatternKinds) * kMeshKeys * 2;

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
    } else if (IsFlat(kind)) {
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

float BoundingRadius(const Mat4& model, MeshKind mesh, uint16_t key) {
    const float height =
        mesh == MeshKind::Capsule ? 1.0f + float(key % kShapeVariants) / 4.0f : 1.0f;
    return 0.5f * (glm::length(Vec3(model[0])) + glm::length(Vec3(model[1])) * height +
                   glm::length(Vec3(model[2])));
}

// The view's four corner edges, each from the near plane to the far one, in the world.
struct ViewEdges {
    Vec3 _near[4], _far[4];
};

ViewEdges EdgesOf(const Mat4& viewProjection) {
    const Mat4 inverse = glm::inverse(viewProjection);
    ViewEdges e;
    for (int k = 0; k < 4; ++k) {
        const float x = k & 1 ? 1.0f : -1.0f, y = k & 2 ? 1.0f : -1.0f;
        const Vec4 n = inverse * Vec4(x, y, -1, 1), f = inverse * Vec4(x, y, 1, 1);
        e._near[k] = Vec3(n) / n.w;
        e._far[k] = Vec3(f) / f.w;
    }
    return e;
}

// How far along the view the seen part of a mesh reaches: its bounding sphere's far side, or,
// for a flat mesh whose plane crosses all four corner edges of the view (the ground, seen from
// above), no further than where those edges meet the plane, since what the view holds of the
// plane lies between those four points.
float DeepestSeen(const FramePlan& plan, const ViewEdges& edges, const Mat4& model, bool flat,
                  const Vec3& centre, float radius) {
    const Vec3 eye = plan._cameraPosition, forward = plan._cameraForward;
    const float sphere = glm::dot(centre - eye, forward) + radius;
    if (!flat)
        return sphere;
    const Vec3 normal = glm::cross(Vec3(model[2]), Vec3(model[0]));
    float deepest = -1e30f;
    for (int k = 0; k < 4; ++k) {
        const float nearSide = glm::dot(normal, edges._near[k] - centre);
        const float farSide = glm::dot(normal, edges._far[k] - centre);
        // The near corners all on one side and the far ones all on the other, or the plane
        // also cuts the near or far face, where the seen part may reach deeper.
        if (!(nearSide > 0 && farSide < 0) && !(nearSide < 0 && farSide > 0))
            return sphere;
        if (k > 0 && (nearSide > 0) != (glm::dot(normal, edges._near[0] - centre) > 0))
            return sphere;
        const float t = nearSide / (nearSide - farSide);
        const Vec3 hit = edges._near[k] + t * (edges._far[k] - edges._near[k]);
        deepest = std::max(deepest, glm::dot(hit - eye, forward));
    }
    return std::min(deepest, sphere);
}

// Which point lights reach a sphere, and whether fog can show on the mesh: fog starts a fixed
// depth beyond the camera's focus, so a mesh seen wholly nearer than that gets none.
float ReachMask(const FramePlan& plan, const Vec3& centre, float radius, float deepestSeen) {
    int mask = 0;
    for (int i = 0; i < plan._pointLights; ++i) {
        const Vec4& light = plan._pointPositionRange[i];
        const float reach = radius + light.w;
        const Vec3 d = Vec3(light) - centre;
        if (glm::dot(d, d) < reach * reach)
            mask |= 1 << i;
    }
    const float focusDepth = glm::dot(plan._focus - plan._cameraPosition, plan._cameraForward);
    if (plan._fogDensity > 0 && deepestSeen > focusDepth + plan._fogStart)
        mask |= kFogBit;
    return float(mask);
}

uint8_t PatternOf(const FramePlan& plan, const MeshRenderer& m) {
    const auto kind = uint8_t(m._material._texture);
    return plan._patterns && kind < kPatternKinds ? kind : 0;
}

size_t GroupOf(uint16_t key, uint8_t pattern, const Mat4& model) {
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    return (size_t(pattern) * kMeshKeys + size_t(key)) * 2 + (mirrored ? 1 : 0);
}

float LayerHeight(const FramePlan& plan, const MeshInstance& m) {
    const Vec3 normal = glm::normalize(Vec3(m._model[1]));
    return std::abs(glm::dot(plan._cameraPosition - Vec3(m._model[3]), normal));
}

// Front to back inside each run, so what lies behind fails the depth test unshaded. Each run's
// depths are worked out once and ordered by a counting sort, and the run is then copied over
// in that order: the instances are large, and a comparison sort would move them about and
// work out two depths at every comparison.
void SortFrontToBack(RendererData& data) {
    FramePlan& plan = data._plan;
    const Vec3 eye = plan._cameraPosition, forward = plan._cameraForward;
    MeshInstance* instances = plan._instances.data();
    std::vector<uint32_t>& keys = data._depthKeys;
    std::vector<MeshInstance>& run = data._sortedRun;
    for (const MeshBatch& b : plan._batches) {
        MeshInstance* first = instances + b._first;
        // Planes lie in layers (ground, tracks on it), whose centres say little: the layer
        // whose own plane is nearer the eye covers the ones under it, so it goes first.
        const bool layers = MeshKind(b._key / kShapeVariants) == MeshKind::Plane;
        const uint32_t bounds[] = {0, b._stillCasters, b._casters, b._count};
        for (int r = 0; r < 3; ++r) {
            MeshInstance* begin = first + bounds[r];
            const size_t count = bounds[r + 1] - bounds[r];
            if (count < 2)
                continue;
            keys.resize(count);
            for (size_t i = 0; i < count; ++i) {
                const float depth = layers ? LayerHeight(plan, begin[i])
                                           : glm::dot(Vec3(begin[i]._model[3]) - eye, forward);
                keys[i] = KeyOrder::FloatKey(depth);
            }
            const std::vector<uint32_t>& order = data._depthOrder.Sort(keys.data(), count);
            run.resize(count);
            for (size_t i = 0; i < count; ++i)
                run[i] = begin[order[i]];
            std::copy(run.begin(), run.end(), begin);
        }
    }
    // The ground and the layers on it go last, under what stands on them, the nearest layer
    // first: the pixels they would shade beneath props and characters then fail the depth
    // test. Every other batch keeps its place, so the patterns' programs change seldom. An
    // insertion sort of the few batches, with their keys worked out once, allocates nothing.
    std::vector<float>& order = data._batchOrder;
    order.resize(plan._batches.size());
    for (size_t k = 0; k < plan._batches.size(); ++k) {
        const MeshBatch& b = plan._batches[k];
        float key = -1;
        if (MeshKind(b._key / kShapeVariants) == MeshKind::Plane) {
            key = 1e30f;
            for (uint32_t i = 0; i < b._count; ++i)
                key = std::min(key, LayerHeight(plan, instances[b._first + i]));
        }
        order[k] = key;
    }
    for (size_t k = 1; k < plan._batches.size(); ++k)
        for (size_t j = k; j > 0 && order[j - 1] > order[j]; --j) {
            std::swap(order[j - 1], order[j]);
            std::swap(plan._batches[j - 1], plan._batches[j]);
        }
}

}  // namespace

void PlaceCamera(RendererData& data, const Camera& main, Vec2 screen) {
    FramePlan& plan = data._plan;
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    const Transform& t = main.GetTransform();
    plan._hasCamera = true;
    plan._view = main.ViewMatrix();
    plan._projection = main.ProjectionMatrix(aspect);
    plan._cameraPosition = t.Position();
    plan._cameraForward = glm::normalize(t.Forward());
    plan._orthographic = main._orthographic;
    plan._background = main._backgroundColor;
    // The point the camera looks at on the ground anchors the shadow map and the fog.
    const Vec3 f = plan._cameraForward;
    float distance = main._orthographic ? 20.0f : 15.0f;
    if (f.y < -0.05f)
        distance = std::min(-plan._cameraPosition.y / f.y, 60.0f);
    distance = std::max(distance, 0.0f);
    plan._focus = plan._cameraPosition + f * distance;
    // How far the shadow box reaches around the focus: what the camera sees, and the casters
    // just outside it.
    plan._shadowRadius =
        main._orthographic ? main._orthographicSize * std::max(aspect, 1.0f) * 1.5f + 4 : 28.0f;
}

void GatherLights(RendererData& data) {
    FramePlan& plan = data._plan;
    const QualityPreset& preset = PresetFor(data._quality);
    const RenderSettings* s = RenderSettings::Active(*data._engine);
    plan._ambientSky = ToVec3(s ? s->_ambientSky : RenderSettings::kAmbientSky);
    plan._ambientGround = ToVec3(s ? s->_ambientGround : RenderSettings::kAmbientGround);
    plan._fogColor = ToVec3(s ? s->_fogColor : RenderSettings::kFogColor);
    plan._fogDensity = s ? s->_fogDensity : RenderSettings::kFogDensity;
    plan._fogStart = s ? s->_fogStart : RenderSettings::kFogStart;
    plan._shadowStrength = s ? s->_shadowStrength : RenderSettings::kShadowStrength;

    // The nearest point lights to the focus, kept sorted by distance in a fixed array; a light
    // whose reach misses the view lights nothing seen and costs every pixel its turn.
    const int most = std::clamp(preset._maxPointLights, 0, kMaxPointLights);
    float nearest[kMaxPointLights];
    Vec4 view[6];
    Planes(plan._projection * plan._view, view);
    for (Light* light : data._engine->Enabled<Light>()) {
        if (light->_type == LightType::Directional) {
            if (!plan._hasSun) {
                plan._hasSun = true;
                plan._sunDirection = glm::normalize(light->GetTransform().Forward());
                plan._sunColor = ToVec3(light->_color) * light->_intensity;
            }
            continue;
        }
        if (light->_intensity <= 0 || light->_range <= 0 || most == 0)
            continue;
        const Vec3 p = light->GetTransform().Position();
        if (!SphereInside(view, p, light->_range))
            continue;
        const float d = glm::distance(p, plan._focus) - light->_range;
        int at = plan._pointLights;
        if (at == most && d >= nearest[most - 1])
            continue;
        if (at == most)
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
        plan._pointLights = std::min(plan._pointLights + 1, most);
    }
}

void PlaceShadowBox(RendererData& data) {
    FramePlan& plan = data._plan;
    const QualityPreset& preset = PresetFor(data._quality);
    plan._patterns = preset._patterns;
    plan._shadowTaps = preset._shadowTaps;
    plan._shadowMapSize = preset._shadowMapSize;
    plan._shadows = plan._hasSun && preset._shadows && plan._shadowStrength > 0;
    if (!plan._shadows)
        return;
    const Vec3 d = plan._sunDirection;
    const Vec3 up = std::abs(d.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The box moves in whole steps of whole texels, so it stands still while the camera
    // drifts (and the kept map of still casters holds) and its edges never crawl; it reaches
    // half a step further to cover the view wherever the focus lies inside its step.
    const float size = float(plan._shadowMapSize);
    const float wanted = plan._shadowRadius / 14.0f;
    const float radius = plan._shadowRadius + wanted * 0.5f;
    const float texel = 2 * radius / size;
    const float step = std::max(std::floor(wanted / texel), 1.0f) * texel;
    const Mat4 basis = glm::lookAt(Vec3(0), d, up);
    const Vec3 focus(basis * Vec4(plan._focus, 1));
    const Vec3 centre = glm::floor(focus / step + 0.5f) * step;
    // The light looks from 60 m behind the box's centre, down its own -z.
    const Mat4 view = glm::translate(Mat4(1.0f), -(centre + Vec3(0, 0, 60.0f))) * basis;
    plan._shadowMatrix = glm::ortho(-radius, radius, -radius, radius, 1.0f, 160.0f) * view;
}

namespace {

// A caster joins the kept shadow map once its transform has stood still for a while.
bool StandsStill(MeshRenderer& m, uint32_t& seenVersion, uint32_t& stillFrames) {
    const uint32_t version = m.GetTransform().Version();
    if (version != seenVersion) {
        seenVersion = version;
        stillFrames = 0;
        return false;
    }
    stillFrames = std::min(stillFrames + 1, ShadowCache::kStillFrames);
    return stillFrames >= ShadowCache::kStillFrames;
}

// Instance slots per group: still casters, moving casters, the rest.
enum Slot : size_t { kStill, kMoving, kOthers, kSlots };

}  // namespace

void GatherMeshes(RendererData& data) {
    FramePlan& plan = data._plan;
    const auto& items = data._engine->Enabled<MeshRenderer>();
    std::vector<uint32_t>& counts = data._groupCounts;
    counts.assign(kGroups * kSlots, 0u);
    // Meshes outside the view are left out, unless they cast a shadow into it.
    const Mat4 viewProjection = plan._projection * plan._view;
    Vec4 view[6], shadow[6];
    Planes(viewProjection, view);
    if (plan._shadows)
        Planes(plan._shadowMatrix, shadow);
    // Room for every mesh at once and as many again: more of them coming into view than ever
    // before (a horde walking on screen) grows nothing, and a scene filling up with more
    // enabled meshes grows the lists only now and then.
    if (data._gathered.capacity() < items.size()) {
        data._gathered.reserve(2 * items.size());
        plan._instances.reserve(2 * items.size());
        // A run of one group and slot holds at most every mesh there is.
        data._depthOrder.Reserve(2 * items.size());
        data._depthKeys.reserve(2 * items.size());
        data._sortedRun.reserve(2 * items.size());
    }
    std::vector<RendererData::GatheredMesh>& gathered = data._gathered;
    gathered.clear();
    const ViewEdges edges = EdgesOf(viewProjection);
    uint64_t stillSignature = 0;
    Vec3 scale;
    // The one pass over the meshes themselves: what each drawn one needs is kept in a list of
    // its own, with its instances per group and slot counted.
    const size_t meshes = items.size();
    for (size_t i = 0; i < meshes; ++i) {
        // A horde's meshes and their transforms lie all over memory, more of it than the
        // caches hold: each is fetched a few meshes ahead, while the ones before it are worked
        // out, instead of the loop waiting on every one in turn.
        if (i + 8 < meshes)
            __builtin_prefetch(items[i + 8]);
        if (i + 4 < meshes) {
            const char* t = reinterpret_cast<const char*>(&items[i + 4]->GetTransform());
            __builtin_prefetch(t);
            __builtin_prefetch(t + 64);
        }
        MeshRenderer* m = items[i];
        const bool still = StandsStill(*m, m->_seenVersion, m->_stillFrames);
        if (m->HiddenByBody())
            continue;
        const uint16_t key = ShapeKey(m->_mesh, m->_size, scale);
        const Mat4 model = glm::scale(m->GetTransform().WorldMatrix(), scale);
        const float radius = BoundingRadius(model, m->_mesh, key);
        const Vec3 centre(model[3]);
        const bool casts = plan._shadows && m->_castShadows;
        const bool onMap = casts && SphereInside(shadow, centre, radius);
        if (!onMap && !SphereInside(view, centre, radius))
            continue;
        const Slot slot = !m->_castShadows ? kOthers : still ? kStill : kMoving;
        // Only what reaches the map decides whether the kept map still holds.
        if (onMap && slot == kStill)
            stillSignature += ShadowCache::CasterSignature(key, model);
        const auto at = uint32_t(GroupOf(key, PatternOf(plan, *m), model) * kSlots + slot);
        ++counts[at];
        const float deepest = DeepestSeen(plan, edges, model, IsFlat(m->_mesh), centre, radius);
        const float reach = ReachMask(plan, centre, radius, deepest);
        gathered.push_back({{model, ToVec4(m->_material._color),
                             Vec4(float(m->_material._texture), m->_material._textureScale,
                                  m->_material._emission, reach)},
                            at});
    }
    plan._stillSignature = stillSignature;
    uint32_t total = 0;
    for (size_t g = 0; g < kGroups; ++g) {
        uint32_t* slots = &counts[g * kSlots];
        const uint32_t still = slots[kStill], casters = still + slots[kMoving];
        const uint32_t count = casters + slots[kOthers];
        if (!count)
            continue;
        const auto key = uint16_t(g / 2 % kMeshKeys);
        const auto pattern = uint8_t(g / 2 / kMeshKeys);
        const MeshKind kind = MeshKind(key / kShapeVariants);
        const bool closed = !IsFlat(kind);
        plan._batches.push_back({key, total, count, casters, still, closed && g % 2 == 0, pattern});
        // From here on the counts are the next free slot of each group.
        slots[kOthers] = total + casters;
        slots[kMoving] = total + still;
        slots[kStill] = total;
        total += count;
    }
    plan._instances.resize(total);
    for (const RendererData::GatheredMesh& g : gathered)
        plan._instances[counts[g._slot]++] = g._instance;
    for (MeshBatch& b : plan._batches)
        for (uint32_t k = b._first; k < b._first + b._count && !b._fogShows; ++k)
            b._fogShows = plan._instances[k]._params.w >= float(kFogBit);
    SortFrontToBack(data);
}

void GatherParticles(RendererData& data, float dt, Random& random) {
    FramePlan& plan = data._plan;
    for (ParticleEffect* e : data._engine->Enabled<ParticleEffect>()) {
        e->Simulate(dt, random);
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

void GatherDecals(RendererData& data, const DecalRing& decals) {
    for (size_t i = 0; i < decals.Count(); ++i) {
        const Decal& d = decals.At(i);
        data._plan._decals.push_back(
            {Vec4(d._position, d._size), Vec4(d._normal, d._rotation), ToVec4(d._color)});
    }
}

void GatherLabels(RendererData& data) {
    const Font& font = Font::Shared();
    std::vector<GlyphQuad>& glyphs = data._glyphs;
    for (TextLabel3D* label : data._engine->Enabled<TextLabel3D>()) {
        if (label->_text.empty())
            continue;
        glyphs.clear();
        font.Layout(label->_text, label->_fontSize, uint8_t(label->_fontStyle), label->_color,
                    label->_alignment, Vec2(0), Vec2(0), true, glyphs);
        const Mat4& m = label->GetTransform().WorldMatrix();
        for (const GlyphQuad& g : glyphs) {
            // Italic without its own face leans the glyph: x shifts with the height above its foot.
            auto corner = [&](float x, float y, float u, float v) {
                const float leaned = x + g._shear * (g._max.y - y);
                data._plan._text.push_back(
                    {Vec3(m * Vec4(leaned, -y, 0, 1)), Vec2(u, v), ToVec4(g._color)});
            };
            corner(g._min.x, g._min.y, g._uvMin.x, g._uvMin.y);
            corner(g._max.x, g._min.y, g._uvMax.x, g._uvMin.y);
            corner(g._max.x, g._max.y, g._uvMax.x, g._uvMax.y);
            corner(g._min.x, g._max.y, g._uvMin.x, g._uvMax.y);
        }
    }
}

}  // namespace hh::detail
