/*
 * Times path searches over one baked map in two ways, through NavPathQuery and straight on a
 * dtNavMeshQuery, and then times a bake by itself. Both query benchmarks walk the pairs held by
 * one static PathBench, so their counters can be set side by side. Its constructor installs the
 * counting allocator before it bakes. Allocations() then adds Detour's count to that of operator
 * new, and the benchmarks take the difference across their loops.
 */
#include <benchmark/benchmark.h>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/navigation/NavMeshImpl.h"
#include "platform/navigation/Navigation.h"

using namespace hh;

namespace {

// Detour allocates with malloc, past the operator new counter; count its allocations as well.
size_t gDetourAllocations = 0;
void* CountingDetourAlloc(size_t size, dtAllocHint) {
    ++gDetourAllocations;
    return std::malloc(size);
}
void DetourFree(void* p) {
    std::free(p);
}
size_t Allocations() {
    return hh::bench::AllocationCount() + gDetourAllocations;
}

// A square map of `side` units with `obstacles` boxes scattered over it by a fixed sequence.
NavGeometry Map(float side, int obstacles) {
    NavGeometry g;
    g.AddBox(Mat4(1), Vec3(0, -0.5f, 0), Vec3(side, 1, side), true);
    uint32_t state = 12345;
    // The multiplication wraps at 32 bits by design. The top 24 bits, which a float holds exactly,
    // are scaled to 0 up to but not including 1.
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    for (int i = 0; i < obstacles; ++i) {
        const Vec3 at((next() - 0.5f) * side * 0.9f, 1, (next() - 0.5f) * side * 0.9f);
        // For a side of 60 this gives boxes from 1 x 1 up to about 7 x 4 units, with centres
        // within 27 of the middle.
        const Vec3 size(1 + next() * side * 0.1f, 2, 1 + next() * side * 0.05f);
        // Translating first and rotating second turns a box about its own centre, by up to 3
        // radians, instead of swinging it round the map's origin.
        const Mat4 placed = glm::rotate(glm::translate(Mat4(1), at), next() * 3.0f, Vec3(0, 1, 0));
        g.AddBox(placed, Vec3(0), size, false);
    }
    return g;
}

struct Pair {
    Vec3 _start, _end;
};

// The same map and start/end pairs for our query and for Detour called directly.
struct PathBench {
    PathBench() {
        // Comes before the bake so that the mesh's own Detour blocks go through the same malloc
        // and free pair as later ones.
        dtAllocSetCustom(CountingDetourAlloc, DetourFree);
        std::string error;
        _mesh = NavMesh::Bake(Map(60, 20), NavBuildSettings{}, error);
        // No benchmark state is at hand here to report the error to, so a failed bake ends the
        // process.
        if (!_mesh)
            std::abort();
        uint32_t state = 777;
        // Coordinates fall between -28 and 28, two units inside the edge of the 60-unit map.
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return (float(state >> 8) / float(1u << 24) - 0.5f) * 56.0f;
        };
        for (int i = 0; i < 64; ++i)
            _pairs.push_back({Vec3(next(), 0, next()), Vec3(next(), 0, next())});
    }
    std::unique_ptr<NavMesh> _mesh;
    std::vector<Pair> _pairs;
};

PathBench& Bench() {
    // Built on the first call, which both benchmarks make ahead of their timed loops, so the bake
    // is in neither result.
    static PathBench bench;
    return bench;
}

void BM_NavPathQuery(benchmark::State& state) {
    PathBench& b = Bench();
    NavPathQuery query(*b._mesh);
    NavPath path;
    size_t i = 0, corners = 0, found = 0;
    // Read after the query and path are constructed, which keeps their set-up out of the count.
    const size_t before = Allocations();
    for (auto _ : state) {
        const Pair& p = b._pairs[i++ % b._pairs.size()];
        found += query.CalculatePath(p._start, p._end, path) ? 1 : 0;
        corners += size_t(path.CornerCount());
        benchmark::DoNotOptimize(path);
    }
    const double n = double(state.iterations());
    state.counters["allocs/query"] = double(Allocations() - before) / n;
    state.counters["corners"] = double(corners) / n;
    state.counters["found"] = double(found) / n;
    state.counters["polygons"] = b._mesh->PolygonCount();
}
BENCHMARK(BM_NavPathQuery);

// The same searches straight on Detour: nearest polygons, corridor, corners.
void BM_DetourRawPathQuery(benchmark::State& state) {
    PathBench& b = Bench();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // The search nodes are allocated here, before the count is read.
    query->init(b._mesh->Internal()._mesh, 2048);
    dtQueryFilter filter;
    // Half extents: a point snaps to a polygon up to 2 units away sideways and 4 up or down.
    const float reach[3] = {2, 4, 2};
    dtPolyRef polys[512];
    float straight[NavPath::kMaxCorners * 3];
    size_t i = 0, corners = 0;
    const size_t before = Allocations();
    for (auto _ : state) {
        const Pair& p = b._pairs[i++ % b._pairs.size()];
        dtPolyRef startRef = 0, endRef = 0;
        float startPos[3], endPos[3];
        query->findNearestPoly(&p._start.x, reach, &filter, &startRef, startPos);
        query->findNearestPoly(&p._end.x, reach, &filter, &endRef, endPos);
        // A zero reference means no polygon was in reach. The skipped search still counts as an
        // iteration, so it lowers the average of corners.
        if (!startRef || !endRef)
            continue;
        int polyCount = 0;
        query->findPath(startRef, endRef, startPos, endPos, &filter, polys, &polyCount, 512);
        if (polyCount == 0)
            continue;
        float goal[3] = {endPos[0], endPos[1], endPos[2]};
        // When the end cannot be reached, findPath returns a corridor to the nearest polygon it
        // found. The goal is then moved onto that last polygon, so the straight path ends inside
        // the corridor.
        if (polys[polyCount - 1] != endRef)
            query->closestPointOnPoly(polys[polyCount - 1], endPos, goal, nullptr);
        int count = 0;
        query->findStraightPath(startPos, goal, polys, polyCount, straight, nullptr, nullptr,
                                &count, NavPath::kMaxCorners);
        corners += size_t(count);
        benchmark::DoNotOptimize(straight);
    }
    const double n = double(state.iterations());
    state.counters["allocs/query"] = double(Allocations() - before) / n;
    state.counters["corners"] = double(corners) / n;
    dtFreeNavMeshQuery(query);
}
BENCHMARK(BM_DetourRawPathQuery);

// Baking a 100 x 100 map with 50 obstacles, as a map scene does when it loads.
void BM_NavBake100x100(benchmark::State& state) {
    const NavGeometry map = Map(100, 50);
    int polygons = 0;
    // The map is built once above, but the mesh is local to the loop, so each timed pass covers
    // both the bake and freeing its result.
    for (auto _ : state) {
        std::string error;
        auto mesh = NavMesh::Bake(map, NavBuildSettings{}, error);
        if (!mesh) {
            state.SkipWithError(error.c_str());
            break;
        }
        polygons = mesh->PolygonCount();
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavBake100x100)->Unit(benchmark::kMillisecond);

}  // namespace
