#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Core.h"

namespace hh {

// The table of every text the game shows, by key. One instance lives for the whole run: it
// comes with the first menu scene, survives every scene load (its object must be a top-level
// object), and the copy brought by a later visit of the menu destroys itself. The table is
// read from a JSON file of the packaged assets, copied first to "db" in the data folder.
class LocalizationManager : public Component {
public:
    // Looks texts up by std::string_view without building a string per lookup.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Table = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

    static constexpr std::string_view kDefaultFileName = "EN_LocalizationFile.json";
    static constexpr std::string_view kCopyName = "db";
    // A file past this size is not a localization file; it is refused before it is read.
    static constexpr size_t kMaxFileBytes = size_t(16) << 20;

    static LocalizationManager* instance;
    std::string fileName{kDefaultFileName};
    Table localizedText;

    ~LocalizationManager() override;
    static void DeclareFields(FieldTable<LocalizationManager>& table);

    // Replaces the table with the entries of the packaged file `fileName`. Every failure (no
    // such file, unreadable, not JSON, no "items", a bad or repeated entry) logs one error line
    // naming the file and leaves the table empty or with the entries read before the fault.
    void LoadLocalizedText();
    // The text for `key` (exact, case-sensitive), or the fallback text. The reference stays
    // valid until the next load.
    const std::string& GetLocalizedValue(std::string_view key) const;
    // The same through the single instance; the fallback text while there is none.
    static const std::string& Localize(std::string_view key);
    static const std::string& MissingText();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool ReadPackagedFile(std::string& bytes, std::string& packagedPath) const;
    void ParseTable(const std::string& bytes, const std::string& label);
};

}  // namespace hh
