/*
 * Builds the vertex and index lists of the primitive shapes, from fixed corners for the box and
 * plane and from swept circles for the others. BuildPrimitive empties the caller's lists, then
 * Lathe appends rings of vertices and the bands between them, and Cap closes an open end by
 * reusing a ring Lathe has already written. Indices are absolute positions in the list, so Lathe
 * runs before Cap and the rings stay in profile order. The flat ring sweeps its own two circles.
 */
#include "platform/render/PrimitiveMesh.h"

namespace hh {

namespace {

constexpr int kSegments = 12;

// Splits the quad along a-c into two triangles of the same winding, so the corners must be given
// in order round the edge. Indices narrow to 16 bits; the largest meshes here, the sphere and
// capsule, have 120 vertices.
void Quad(std::vector<uint16_t>& idx, int a, int b, int c, int d) {
    idx.insert(idx.end(),
               {uint16_t(a), uint16_t(b), uint16_t(c), uint16_t(a), uint16_t(c), uint16_t(d)});
}

// Rings of (height, radius) swept about y, closed by a point at each end when the first or
// last radius is zero.
void Lathe(const std::vector<Vec2>& profile, std::vector<Vec3>& pos, std::vector<uint16_t>& idx) {
    const int base = int(pos.size());
    for (const Vec2& ring : profile)
        for (int s = 0; s < kSegments; ++s) {
            const float a = float(s) / kSegments * 2 * math::kPi;
            pos.push_back({std::cos(a) * ring.y, ring.x, std::sin(a) * ring.y});
        }
    for (size_t r = 0; r + 1 < profile.size(); ++r)
        for (int s = 0; s < kSegments; ++s) {
            const int a = base + int(r) * kSegments + s;
            // The modulo joins the last segment to the first: s = 11 gives 0, so no seam vertices
            // are duplicated.
            const int b = base + int(r) * kSegments + (s + 1) % kSegments;
            Quad(idx, a, b, b + kSegments, a + kSegments);
        }
}

// A disc closing a ring, facing up at the top (y > 0) and down at the bottom: the bottom one
// runs the other way round.
void Cap(float y, std::vector<Vec3>& pos, std::vector<uint16_t>& idx, int ringStart) {
    const int centre = int(pos.size());
    pos.push_back({0, y, 0});
    for (int s = 0; s < kSegments; ++s) {
        const int a = ringStart + s, b = ringStart + (s + 1) % kSegments;
        idx.insert(idx.end(), {uint16_t(centre), uint16_t(y > 0 ? a : b), uint16_t(y > 0 ? b : a)});
    }
}

}  // namespace

void BuildPrimitive(MeshKind kind, int variant, std::vector<Vec3>& pos,
                    std::vector<uint16_t>& idx) {
    pos.clear();
    idx.clear();
    switch (kind) {
        case MeshKind::Box: {
            for (int i = 0; i < 8; ++i)
                pos.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
            Quad(idx, 0, 1, 3, 2);
            Quad(idx, 4, 6, 7, 5);
            Quad(idx, 0, 4, 5, 1);
            Quad(idx, 2, 3, 7, 6);
            Quad(idx, 0, 2, 6, 4);
            Quad(idx, 1, 5, 7, 3);
            break;
        }
        case MeshKind::Plane:
            pos = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
            Quad(idx, 0, 1, 2, 3);
            break;
        case MeshKind::Sphere:
        case MeshKind::Capsule: {
            // Variant 4 gives half = 0.5: each hemisphere moves half a unit outward and the height
            // becomes 2. A sphere keeps both equator rings at y = 0, so the band between them has
            // no area.
            const float half = kind == MeshKind::Capsule ? (float(variant) / 4.0f) * 0.5f : 0.0f;
            std::vector<Vec2> profile;
            constexpr int kRings = 4;  // per hemisphere
            for (int r = 0; r <= kRings; ++r) {
                const float a = -math::kPi / 2 + float(r) / kRings * math::kPi / 2;
                profile.push_back({std::sin(a) * 0.5f - half, std::cos(a) * 0.5f});
            }
            for (int r = 0; r <= kRings; ++r) {
                const float a = float(r) / kRings * math::kPi / 2;
                profile.push_back({std::sin(a) * 0.5f + half, std::cos(a) * 0.5f});
            }
            Lathe(profile, pos, idx);
            break;
        }
        case MeshKind::Cylinder: {
            Lathe({{-0.5f, 0.5f}, {0.5f, 0.5f}}, pos, idx);
            Cap(-0.5f, pos, idx, 0);
            // Lathe wrote the bottom ring at 0 to 11 and the top one at 12 to 23, so the top cap
            // starts at kSegments.
            Cap(0.5f, pos, idx, kSegments);
            break;
        }
        case MeshKind::Ring: {
            // Finer than the solids: a marker on the ground shows its outline plainly.
            constexpr int kRingSegments = 32;
            constexpr float kOuter = 0.5f, kInner = 0.4f;
            for (int s = 0; s < kRingSegments; ++s) {
                const float a = float(s) / kRingSegments * 2 * math::kPi;
                pos.push_back({std::cos(a) * kInner, 0, std::sin(a) * kInner});
                pos.push_back({std::cos(a) * kOuter, 0, std::sin(a) * kOuter});
            }
            for (int s = 0; s < kRingSegments; ++s) {
                // Inner points are even and outer ones odd; s = 31 wraps to b = 0 and closes the
                // band.
                const int a = 2 * s, b = 2 * ((s + 1) % kRingSegments);
                Quad(idx, a, a + 1, b + 1, b);
            }
            break;
        }
        case MeshKind::Cone: {
            Lathe({{-0.5f, 0.5f}, {0.5f, 0.0f}}, pos, idx);
            Cap(-0.5f, pos, idx, 0);
            break;
        }
    }
}

}  // namespace hh
