#pragma once

// Internal to the navigation folder (and its benchmark): the Detour side of a baked mesh.
#include "platform/navigation/NavMesh.h"

class dtNavMesh;

namespace hh {

struct NavMesh::Impl {
    dtNavMesh* _mesh = nullptr;  // owns the tile data
    ~Impl();
};

// Polygon flags and areas written by the bake and read by the queries.
constexpr unsigned short kNavPolyWalk = 1;
constexpr unsigned char kNavAreaGround = 0;

}  // namespace hh
