#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

// Writes the progress store could not make yet (its file locked by another program), kept in
// memory to be made later in one transaction. Each key has at most one entry: a later value
// replaces what was kept, an addition is folded into it, so the entries may be saved in any
// order and an addition still lands on whatever the file holds by then.
class KeptWrites {
public:
    struct Entry {
        std::string _key;
        int64_t _value = 0;
        bool _isAddition = false;  // `_value` is added to the stored value rather than replacing it

        // The value the key has with this entry over `stored`.
        int32_t Over(int32_t stored) const;
    };

    void Set(std::string_view key, int32_t value);
    void Add(std::string_view key, int64_t delta);
    // Every entry of `other`, as if its writes had come after these.
    void Merge(const KeptWrites& other);
    const Entry* Find(std::string_view key) const;

    const std::vector<Entry>& Entries() const { return _entries; }
    bool Empty() const { return _entries.empty(); }
    size_t Size() const { return _entries.size(); }
    void Clear() { _entries.clear(); }

    // An addition beyond this is clamped: any sum of two stays far inside 64 bits, and no
    // 32-bit value survives it unsaturated either way.
    static constexpr int64_t kMaxAddition = int64_t(1) << 33;

private:
    Entry* FindEntry(std::string_view key);

    std::vector<Entry> _entries;
};

}  // namespace hh
