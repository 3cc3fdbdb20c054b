#include <gtest/gtest.h>

#include "platform/render/FramePlan.h"
#include "platform/render/PrimitiveMesh.h"

using namespace hh;

// Closed shapes are drawn with back faces culled, so every triangle of every generated variant
// must wind counter-clockwise seen from outside in the left-handed world: a single wrong one
// is a hole in the model. The shapes are convex about their centre, so a right-handed cross
// product must point towards the origin.
TEST(PrimitiveMeshTest, EveryShapeFacesOutwardAndPlanesUp) {
    std::vector<Vec3> positions;
    std::vector<uint16_t> indices;
    const MeshKind closed[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule,
                               MeshKind::Cylinder, MeshKind::Cone};
    for (MeshKind kind : closed)
        for (int variant = 0; variant < (kind == MeshKind::Capsule ? kShapeVariants : 1);
             ++variant) {
            SCOPED_TRACE(std::string(MeshKindName(kind)) + " variant " + std::to_string(variant));
            BuildPrimitive(kind, variant, positions, indices);
            ASSERT_FALSE(indices.empty());
            ASSERT_EQ(indices.size() % 3, 0u);
            // Where a lathe ring shrinks to a point its quads fold into slivers of no area,
            // which draw nothing either way.
            int outward = 0, degenerate = 0;
            for (size_t t = 0; t < indices.size(); t += 3) {
                const Vec3 a = positions[indices[t]], b = positions[indices[t + 1]],
                           c = positions[indices[t + 2]];
                const Vec3 n = glm::cross(b - a, c - a);
                if (glm::length(n) < 1e-7f) {
                    ++degenerate;
                    continue;
                }
                if (glm::dot(n, (a + b + c) / 3.0f) >= 0)
                    ++outward;
            }
            EXPECT_EQ(outward, 0);
            EXPECT_LT(degenerate, int(indices.size() / 3) / 2);
        }
    for (MeshKind flat : {MeshKind::Plane, MeshKind::Ring}) {
        SCOPED_TRACE(MeshKindName(flat));
        BuildPrimitive(flat, 0, positions, indices);
        ASSERT_FALSE(indices.empty());
        for (size_t t = 0; t < indices.size(); t += 3) {
            const Vec3 n = glm::cross(positions[indices[t + 1]] - positions[indices[t]],
                                      positions[indices[t + 2]] - positions[indices[t]]);
            EXPECT_LT(n.y, 0) << "triangle " << t / 3 << " faces down";
        }
    }
}

// A ring is a flat band on the ground: every corner lies on its inner or its outer edge, so
// nothing covers the middle where the character stands.
TEST(PrimitiveMeshTest, ARingIsAFlatBandWithAnOpenMiddle) {
    std::vector<Vec3> positions;
    std::vector<uint16_t> indices;
    BuildPrimitive(MeshKind::Ring, 0, positions, indices);
    int inner = 0, outer = 0;
    for (const Vec3& p : positions) {
        EXPECT_EQ(p.y, 0);
        const float r = glm::length(Vec2(p.x, p.z));
        inner += std::abs(r - 0.4f) < 1e-5f;
        outer += std::abs(r - 0.5f) < 1e-5f;
    }
    EXPECT_EQ(inner + outer, int(positions.size()));
    EXPECT_EQ(inner, outer);
    for (uint16_t i : indices)
        ASSERT_LT(i, positions.size());
}
