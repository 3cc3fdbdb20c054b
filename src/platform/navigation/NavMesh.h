#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/navigation/NavBuildSettings.h"

namespace hh {

class NavGeometry;

// A baked navigation mesh: the walkable polygons of a level for one kind of agent. Query it
// through NavPathQuery; the mesh must outlive every query made on it.
class NavMesh {
public:
    // Bakes `geometry` with `settings`. Null when it cannot: bad settings, bad indices, no
    // walkable ground or a level too big for one mesh; `error` then says why.
    static std::unique_ptr<NavMesh> Bake(const NavGeometry& geometry,
                                         const NavBuildSettings& settings, std::string& error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavBuildSettings& Settings() const { return _settings; }
    int PolygonCount() const { return _polygonCount; }
    double BakeMilliseconds() const { return _bakeMilliseconds; }

    // The library's mesh, for the queries of this folder (defined in NavMeshImpl.h).
    struct Impl;
    const Impl& Internal() const { return *_impl; }

private:
    NavMesh();

    std::unique_ptr<Impl> _impl;
    NavBuildSettings _settings;
    int _polygonCount = 0;
    double _bakeMilliseconds = 0;
};

}  // namespace hh
