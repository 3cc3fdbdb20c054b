#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hh {

// One entry of the localization file: the key the game looks up and the text shown for it.
struct LocalizationItem {
    std::string key;
    std::string value;
};

// The root object of the localization file. Other members of either record are ignored.
struct LocalizationData {
    std::vector<LocalizationItem> items;
};

// Filled by the JSON reader; a missing member or one that is not a string throws the reader's
// own error, which names the member.
inline void from_json(const nlohmann::json& j, LocalizationItem& item) {
    j.at("key").get_to(item.key);
    j.at("value").get_to(item.value);
}

}  // namespace hh
