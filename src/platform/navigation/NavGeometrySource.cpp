/*
 * Keeps one program-wide list of sources and asks them in order of registration. Null and repeated
 * registrations are ignored. The list holds plain pointers, so a source must be unregistered
 * before it is destroyed.
 */
#include "platform/navigation/NavGeometrySource.h"

#include <algorithm>
#include <vector>

namespace hh {

namespace {
// Built on first use, so registering during static initialisation works.
std::vector<const NavGeometrySource*>& Sources() {
    static std::vector<const NavGeometrySource*> sources;
    return sources;
}
}  // namespace

void NavGeometrySource::Register(const NavGeometrySource* source) {
    auto& sources = Sources();
    if (source && std::find(sources.begin(), sources.end(), source) == sources.end())
        sources.push_back(source);
}

void NavGeometrySource::Unregister(const NavGeometrySource* source) {
    auto& sources = Sources();
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

void NavGeometrySource::CollectRegistered(World& world, NavGeometry& out) {
    // Sources must not register or unregister from inside this loop.
    for (const NavGeometrySource* source : Sources())
        source->CollectNavGeometry(world, out);
}

}  // namespace hh
