/*
 * Keeps a list of geometry sources for each engine and, at a bake, asks them in the order they
 * were registered.
 */
#include "platform/navigation/NavGeometrySource.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace hh {

namespace {
struct RegisteredSources {
    // Not owned: a source must be unregistered before it is destroyed.
    std::vector<const NavGeometrySource*> _sources;
};
}  // namespace

void NavGeometrySource::Register(Engine& engine, const NavGeometrySource* source) {
    auto& sources = EngineLocal<RegisteredSources>(engine)._sources;
    // Null and repeated registrations are ignored, so no source adds its triangles twice.
    if (source && std::find(sources.begin(), sources.end(), source) == sources.end())
        sources.push_back(source);
}

void NavGeometrySource::Unregister(Engine& engine, const NavGeometrySource* source) {
    auto& sources = EngineLocal<RegisteredSources>(engine)._sources;
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

// A source must not register or unregister from its callback, as that changes the list being
// walked.
void NavGeometrySource::CollectRegistered(World& world, NavGeometry& out) {
    for (const NavGeometrySource* source :
         EngineLocal<RegisteredSources>(world.GetEngine())._sources)
        source->CollectNavGeometry(world, out);
}

}  // namespace hh
