#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace hh {

// Sections of the JSON summary written by --report at exit, one set per engine
// (`Engine::Report()`). A server or component adds a provider under a key and removes it
// when it goes; the provider is asked once, when the report is written.
class RunReport {
public:
    using Provider = std::function<nlohmann::json()>;
    void AddProvider(const void* owner, std::string key, Provider provider);
    void RemoveProviders(const void* owner);
    // Every current section, in the order they were added; later keys replace earlier ones.
    void Fill(nlohmann::json& report) const;
    bool Empty() const { return _entries.empty(); }

private:
    struct Entry {
        const void* _owner;
        std::string _key;
        Provider _provider;
    };
    std::vector<Entry> _entries;
};

}  // namespace hh
