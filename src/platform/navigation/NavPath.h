#pragma once

#include <array>
#include <span>

#include "platform/core/Math.h"

namespace hh {

enum class NavPathStatus {
    Failed,    // start or end off the mesh, or no mesh: no corners
    Partial,   // the end is unreachable (or the path is too long): ends as near to it as it gets
    Complete,  // reaches the end point snapped to the mesh
};

// The result of a path query: the corner points of the path, the start first. It holds its
// corners in place, so a caller keeps one and reuses it for every query without allocating.
class NavPath {
public:
    static constexpr int kMaxCorners = 128;

    NavPathStatus Status() const { return _status; }
    bool Found() const { return _status != NavPathStatus::Failed; }
    int CornerCount() const { return _count; }
    std::span<const Vec3> Corners() const { return {_corners.data(), size_t(_count)}; }
    const Vec3& Corner(int index) const { return _corners[size_t(index)]; }
    // Summed length of the legs between corners.
    float Length() const;

    void Clear();

private:
    friend class NavPathQuery;
    std::array<Vec3, kMaxCorners> _corners{};
    int _count = 0;
    NavPathStatus _status = NavPathStatus::Failed;
};

}  // namespace hh
