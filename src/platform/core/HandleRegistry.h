#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hh {

// Slot table behind every handle: a slot keeps a pointer and a generation, and a destroyed
// object bumps the generation, so stale handles read as empty instead of dangling.
class HandleRegistry {
public:
    struct Id {
        uint32_t _index = 0;  // 0 is never a live slot
        uint32_t _generation = 0;
        bool operator==(const Id&) const = default;
        uint64_t Key() const { return (uint64_t(_generation) << 32) | _index; }
    };

    static Id Register(void* pointer);
    static void Unregister(Id id);
    static void* Resolve(Id id) {
        if (id._index == 0 || id._index >= Slots().size()) return nullptr;
        const Slot& slot = Slots()[id._index];
        return slot._generation == id._generation ? slot._pointer : nullptr;
    }
    static std::size_t LiveCount();

private:
    struct Slot {
        void* _pointer = nullptr;
        uint32_t _generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
};

}  // namespace hh
