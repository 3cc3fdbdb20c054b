// What a frame plan costs: the triangles it submits and the fragments they rasterise to,
// counted from the plan alone so a headless run reports the same figures a window run does.
#include <array>

#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RendererData.h"

namespace hh::detail {

namespace {

struct UnitMesh {
    std::vector<Vec3> _positions;
    std::vector<uint16_t> _indices;
};

// The generated meshes are a pure function of their key, so one copy serves every renderer.
const UnitMesh& MeshFor(uint16_t key) {
    static std::array<UnitMesh, size_t(kMeshKinds * kShapeVariants)> meshes;
    UnitMesh& m = meshes[key];
    if (m._indices.empty())
        BuildPrimitive(MeshKind(key / kShapeVariants), key % kShapeVariants, m._positions,
                       m._indices);
    return m;
}

// Clips a polygon in clip space to -w <= x, y, z <= w; at most 3 + 6 corners remain.
int Clip(std::array<Vec4, 9>& poly, int n) {
    std::array<Vec4, 9> out;
    for (int plane = 0; plane < 6 && n > 0; ++plane) {
        const int axis = plane / 2;
        const float sign = plane % 2 ? -1.0f : 1.0f;
        auto inside = [&](const Vec4& v) { return v.w + sign * v[axis]; };
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const Vec4& a = poly[size_t(i)];
            const Vec4& b = poly[size_t((i + 1) % n)];
            const float da = inside(a), db = inside(b);
            if (da >= 0 && m < 9)
                out[size_t(m++)] = a;
            if ((da >= 0) != (db >= 0) && m < 9)
                out[size_t(m++)] = a + (b - a) * (da / (da - db));
        }
        poly = out;
        n = m;
    }
    return n;
}

// Pixels covered by the triangles of one batch under `viewProjection`, for a target of
// `pixels` (width, height); back faces are left out where the GPU culls them, the front being
// counter-clockwise on the target when `front` is 1 and clockwise when it is -1.
double BatchArea(const FramePlan& plan, const MeshBatch& b, uint32_t from, uint32_t to,
                 const Mat4& viewProjection, Vec2 pixels, bool cull, double front) {
    const UnitMesh& mesh = MeshFor(b._key);
    double area = 0;
    std::array<Vec4, 9> poly;
    for (uint32_t k = from; k < to; ++k) {
        const Mat4 mvp = viewProjection * plan._instances[b._first + k]._model;
        for (size_t t = 0; t + 2 < mesh._indices.size(); t += 3) {
            for (size_t c = 0; c < 3; ++c)
                poly[c] = mvp * Vec4(mesh._positions[mesh._indices[t + c]], 1);
            const int n = Clip(poly, 3);
            if (n < 3)
                continue;
            double twice = 0;
            Vec2 first = Vec2(poly[0]) / poly[0].w * 0.5f * pixels, previous = first;
            for (int i = 1; i < n; ++i) {
                const Vec2 p = Vec2(poly[size_t(i)]) / poly[size_t(i)].w * 0.5f * pixels;
                twice += double(previous.x) * p.y - double(p.x) * previous.y;
                previous = p;
            }
            twice += double(previous.x) * first.y - double(first.x) * previous.y;
            if (cull && twice * front <= 0)
                continue;
            area += std::abs(twice) * 0.5;
        }
    }
    return area;
}

// Casters the shadow pass draws: the moving ones, and the still ones when their kept map is
// drawn again.
uint32_t ShadowCasters(const FramePlan& plan, const MeshBatch& b) {
    return plan._redrawStillShadows ? b._casters : b._casters - b._stillCasters;
}

}  // namespace

int64_t CountTriangles(const RendererData& data) {
    const FramePlan& plan = data._plan;
    if (!plan._hasCamera)
        return 0;
    int64_t triangles = 0;
    for (const MeshBatch& b : plan._batches) {
        const int64_t perMesh = int64_t(MeshFor(b._key)._indices.size() / 3);
        triangles += perMesh * (b._count + (plan._shadows ? ShadowCasters(plan, b) : 0));
    }
    return triangles;
}

int64_t EstimateFragments(const RendererData& data, Vec2 screen) {
    const FramePlan& plan = data._plan;
    if (!plan._hasCamera)
        return 0;
    const float scale = data._shadedScale;
    const Vec2 shaded = glm::max(glm::floor(screen * scale), Vec2(1));
    const Mat4 viewProjection = plan._projection * plan._view;
    const Vec2 map(float(plan._shadowMapSize));
    double fragments = 0;
    for (const MeshBatch& b : plan._batches) {
        fragments += BatchArea(plan, b, 0, b._count, viewProjection, shaded, b._cullBackFaces, 1);
        // The light's view is right-handed: its front faces turn the other way.
        if (plan._shadows)
            fragments += BatchArea(plan, b, b._casters - ShadowCasters(plan, b), b._casters,
                                   plan._shadowMatrix, map, b._cullBackFaces, -1);
    }
    return int64_t(fragments + 0.5);
}

}  // namespace hh::detail
