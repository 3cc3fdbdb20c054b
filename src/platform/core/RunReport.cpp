/*
 * Keeps one program-wide list of report sections, each a callback that Fill calls to get its
 * value; the owner pointer serves only to find entries for removal.
 */
#include "platform/core/RunReport.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace hh {

std::vector<RunReport::Entry>& RunReport::Entries() {
    // Created on first use, so registration does not depend on static initialization order.
    static std::vector<Entry> entries;
    return entries;
}

void RunReport::AddProvider(const void* owner, std::string key, Provider provider) {
    Entries().push_back({owner, std::move(key), std::move(provider)});
}

void RunReport::RemoveProviders(const void* owner) {
    auto& e = Entries();
    e.erase(
        std::remove_if(e.begin(), e.end(), [owner](const Entry& x) { return x._owner == owner; }),
        e.end());
}

void RunReport::Fill(nlohmann::json& report) {
    for (const Entry& e : Entries())
        report[e._key] = e._provider();
}

}  // namespace hh
