#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace hh {

// Sections of the JSON summary written by --report at exit. A server or component adds a
// provider under a key; the provider is asked once, when the report is written.
class RunReport {
public:
    using Provider = std::function<nlohmann::json()>;
    static void AddProvider(const void* owner, std::string key, Provider provider);
    static void RemoveProviders(const void* owner);
    // Every current section, in the order they were added; later keys replace earlier ones.
    static void Fill(nlohmann::json& report);

private:
    struct Entry {
        const void* _owner;
        std::string _key;
        Provider _provider;
    };
    static std::vector<Entry>& Entries();
};

}  // namespace hh
