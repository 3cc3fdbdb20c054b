/*
 * Folds pending writes so that a key keeps one entry, either a value that replaces the stored one
 * or an addition to it; Entry::Over later works out the result, held to 32 bits.
 */
#include "platform/store/KeptWrites.h"

#include <algorithm>

#include "platform/store/ProgressStore.h"

namespace hh {

int32_t KeptWrites::Entry::Over(int32_t stored) const {
    return _isAddition ? ProgressStore::Saturate(int64_t(stored) + _value)
                       : ProgressStore::Saturate(_value);
}

KeptWrites::Entry* KeptWrites::FindEntry(std::string_view key) {
    for (Entry& entry : _entries)
        if (entry._key == key)
            return &entry;
    return nullptr;
}

const KeptWrites::Entry* KeptWrites::Find(std::string_view key) const {
    return const_cast<KeptWrites*>(this)->FindEntry(key);
}

void KeptWrites::Set(std::string_view key, int32_t value) {
    if (Entry* entry = FindEntry(key)) {
        entry->_value = value;
        entry->_isAddition = false;
        return;
    }
    _entries.push_back({std::string(key), value, false});
}

void KeptWrites::Add(std::string_view key, int64_t delta) {
    delta = std::clamp(delta, -kMaxAddition, kMaxAddition);
    Entry* entry = FindEntry(key);
    if (!entry) {
        _entries.push_back({std::string(key), delta, true});
        return;
    }
    // An addition over a kept value changes that value, which still replaces: Set 5, then Add 3
    // keeps 8, whatever the file holds.
    if (entry->_isAddition)
        entry->_value = std::clamp(entry->_value + delta, -kMaxAddition, kMaxAddition);
    else
        entry->_value = ProgressStore::Saturate(entry->_value + delta);
}

void KeptWrites::Merge(const KeptWrites& other) {
    for (const Entry& entry : other._entries) {
        // A replacing value has already been held to 32 bits by Set or Add, so the cast loses
        // nothing.
        if (entry._isAddition)
            Add(entry._key, entry._value);
        else
            Set(entry._key, int32_t(entry._value));
    }
}

}  // namespace hh
