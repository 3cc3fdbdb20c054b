/*
 * Collects report sections as callbacks tagged with their owner, and runs them only when the
 * report is filled.
 */
#include "platform/core/RunReport.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace hh {

void RunReport::AddProvider(const void* owner, std::string key, Provider provider) {
    _entries.push_back({owner, std::move(key), std::move(provider)});
}

// Drops every entry of this owner and keeps the others in order; an unknown owner changes nothing.
void RunReport::RemoveProviders(const void* owner) {
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                  [owner](const Entry& x) { return x._owner == owner; }),
                   _entries.end());
}

void RunReport::Fill(nlohmann::json& report) const {
    for (const Entry& e : _entries)
        report[e._key] = e._provider();
}

}  // namespace hh
