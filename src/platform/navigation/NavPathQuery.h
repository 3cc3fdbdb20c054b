#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Math.h"
#include "platform/navigation/NavPath.h"

namespace hh {

class NavMesh;

// Area masks: bit 0 is the ground every bake produces; pass kNavAllAreas to search them all.
constexpr uint16_t kNavGroundArea = 1;
constexpr uint16_t kNavAllAreas = 0xffff;

// A reusable path search on one baked mesh. All its working memory is allocated when it is
// made, so a query allocates nothing; keep one and ask it every frame.
class NavPathQuery {
public:
    explicit NavPathQuery(const NavMesh& mesh, int maxSearchNodes = 2048);
    ~NavPathQuery();
    NavPathQuery(const NavPathQuery&) = delete;
    NavPathQuery& operator=(const NavPathQuery&) = delete;

    // How far from the mesh a start or end point may be and still be snapped onto it.
    void SetSnapReach(float horizontal, float vertical);

    // Fills `path` with the corners of the shortest walkable path from `start` to `end`, both
    // snapped to the mesh; the first corner is the snapped start. An unreachable end gives a
    // partial path to the reachable point nearest it. False (path failed, no corners) when a
    // point is off the mesh.
    bool CalculatePath(const Vec3& start, const Vec3& end, NavPath& path,
                       uint16_t areaMask = kNavAllAreas);
    // The nearest point of the mesh within reach of `point`; false when there is none.
    bool SamplePosition(const Vec3& point, Vec3& onMesh);

    const NavMesh& Mesh() const { return _mesh; }

private:
    struct Impl;
    const NavMesh& _mesh;
    std::unique_ptr<Impl> _impl;
    Vec3 _reach{2.0f, 4.0f, 2.0f};  // half extents of the snapping box
};

}  // namespace hh
