#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hh {

// The slot table behind the handles of one world: a slot keeps a pointer and a generation,
// and a destroyed object bumps the generation, so stale handles read as empty instead of
// dangling. An id names its table as well as its slot (as a Box2D body id names its world),
// so a handle resolves in the world it came from, and reads as empty once that world is gone.
class HandleRegistry {
public:
    struct Id {
        uint32_t _index = 0;  // 0 is never a live slot
        uint32_t _generation = 0;
        uint32_t _registry = 0;  // the table's serial; 0: no table
        bool operator==(const Id&) const = default;
        // Unique within one table (copies and tweens key by it inside one world).
        uint64_t Key() const { return (uint64_t(_generation) << 32) | _index; }
    };

    HandleRegistry();
    ~HandleRegistry();
    HandleRegistry(const HandleRegistry&) = delete;
    HandleRegistry& operator=(const HandleRegistry&) = delete;

    Id Register(void* pointer);
    // Through the table the id names; nothing happens when it is gone.
    static void Unregister(Id id);
    static void* Resolve(Id id) {
        const HandleRegistry* table = Find(id._registry);
        return table ? table->Get(id) : nullptr;
    }
    void* Get(Id id) const {
        if (id._registry != _serial || id._index == 0 || id._index >= _slots.size())
            return nullptr;
        const Slot& slot = _slots[id._index];
        return slot._generation == id._generation ? slot._pointer : nullptr;
    }
    std::size_t LiveCount() const { return _slots.size() - 1 - _freeList.size(); }

private:
    struct Slot {
        void* _pointer = nullptr;
        uint32_t _generation = 1;
    };
    static HandleRegistry* Find(uint32_t serial) {
        // Usually one table is alive, and it answers first.
        if (gLast && gLast->_serial == serial)
            return gLast;
        return FindSlow(serial);
    }
    static HandleRegistry* FindSlow(uint32_t serial);
    void Release(Id id);

    static inline HandleRegistry* gLast = nullptr;
    uint32_t _serial;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeList;
};

}  // namespace hh
