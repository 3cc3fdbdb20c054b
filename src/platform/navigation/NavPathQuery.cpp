/*
 * Answers path and position queries on a baked mesh through Detour. A path query runs in stages:
 * both points are snapped to polygons, a search finds the corridor of polygons between them, and
 * that corridor is pulled straight into corner points. The filter and the buffers in Impl are
 * shared by all calls on one object, so a query overwrites the previous one's working data and two
 * must not run at once.
 */
#include "platform/navigation/NavPathQuery.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/navigation/NavMeshImpl.h"

namespace hh {

namespace {
// The longest corridor a search keeps; a longer route is cut short and reads as partial.
constexpr int kMaxPolys = 512;

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

struct NavPathQuery::Impl {
    dtNavMeshQuery* _query = nullptr;
    dtQueryFilter _filter;
    dtPolyRef _polys[kMaxPolys];
    float _straight[NavPath::kMaxCorners * 3];
    ~Impl() { dtFreeNavMeshQuery(_query); }
};

NavPathQuery::NavPathQuery(const NavMesh& mesh, int maxSearchNodes)
    : _mesh(mesh), _impl(std::make_unique<Impl>()) {
    _impl->_query = dtAllocNavMeshQuery();
    // Detour caps its node pool at 65535 nodes.
    const int nodes = std::clamp(maxSearchNodes, 64, 65535);
    // A null _query marks a query object that could not be set up; both query methods test for it
    // and return false.
    if (_impl->_query && dtStatusFailed(_impl->_query->init(mesh.Internal()._mesh, nodes))) {
        dtFreeNavMeshQuery(_impl->_query);
        _impl->_query = nullptr;
    }
    _impl->_filter.setIncludeFlags(kNavPolyWalk);
    _impl->_filter.setExcludeFlags(0);
}

NavPathQuery::~NavPathQuery() = default;

void NavPathQuery::SetSnapReach(float horizontal, float vertical) {
    // These are half extents, so a horizontal reach of 2 searches a box 4 wide. Negative values
    // become 0.
    _reach = Vec3(std::max(horizontal, 0.0f), std::max(vertical, 0.0f), std::max(horizontal, 0.0f));
}

bool NavPathQuery::SamplePosition(const Vec3& point, Vec3& onMesh) {
    if (!_impl->_query || !Finite(point))
        return false;
    // CalculatePath may have left the shared filter with a mask that matches nothing, so it is set
    // again here.
    _impl->_filter.setIncludeFlags(kNavPolyWalk);
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when no polygon lies in the box; a reference of 0 is what tells
    // that case. The point is passed as the address of x, which relies on x, y and z lying next to
    // each other.
    if (dtStatusFailed(
            _impl->_query->findNearestPoly(&point.x, &_reach.x, &_impl->_filter, &ref, nearest)) ||
        ref == 0)
        return false;
    onMesh = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

bool NavPathQuery::CalculatePath(const Vec3& start, const Vec3& end, NavPath& path,
                                 uint16_t areaMask) {
    // Cleared first, so each early return below leaves a failed path without corners.
    path.Clear();
    Impl& q = *_impl;
    if (!q._query || !Finite(start) || !Finite(end))
        return false;
    // Every polygon is ground, so the mask either selects them all or none.
    q._filter.setIncludeFlags((areaMask & kNavGroundArea) ? kNavPolyWalk : 0);

    dtPolyRef startRef = 0, endRef = 0;
    float startPos[3], endPos[3];
    if (dtStatusFailed(
            q._query->findNearestPoly(&start.x, &_reach.x, &q._filter, &startRef, startPos)) ||
        startRef == 0)
        return false;
    if (dtStatusFailed(q._query->findNearestPoly(&end.x, &_reach.x, &q._filter, &endRef, endPos)) ||
        endRef == 0)
        return false;

    int polyCount = 0;
    const dtStatus found = q._query->findPath(startRef, endRef, startPos, endPos, &q._filter,
                                              q._polys, &polyCount, kMaxPolys);
    if (dtStatusFailed(found) || polyCount == 0)
        return false;

    bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT);
    float goal[3] = {endPos[0], endPos[1], endPos[2]};
    // This also catches a corridor cut off by the buffer: a route of 600 polygons keeps its first
    // 512, and the last of those is not the end polygon.
    if (q._polys[polyCount - 1] != endRef) {
        // The corridor stops short of the end: aim for the point of its last polygon nearest it.
        partial = true;
        if (dtStatusFailed(
                q._query->closestPointOnPoly(q._polys[polyCount - 1], endPos, goal, nullptr)))
            return false;
    }

    int cornerCount = 0;
    const dtStatus straight =
        q._query->findStraightPath(startPos, goal, q._polys, polyCount, q._straight, nullptr,
                                   nullptr, &cornerCount, NavPath::kMaxCorners);
    if (dtStatusFailed(straight) || cornerCount == 0)
        return false;
    // A route with more than 128 corners keeps the first 128 and so stops before its goal.
    if (dtStatusDetail(straight, DT_BUFFER_TOO_SMALL))
        partial = true;

    for (int i = 0; i < cornerCount; ++i)
        path._corners[size_t(i)] =
            Vec3(q._straight[i * 3], q._straight[i * 3 + 1], q._straight[i * 3 + 2]);
    path._count = cornerCount;
    path._status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

}  // namespace hh
