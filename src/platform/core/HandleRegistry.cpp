#include "platform/core/HandleRegistry.h"

#include <algorithm>

namespace hh {

namespace {
// The tables alive now; a handful at most (one per engine).
std::vector<HandleRegistry*>& LiveTables() {
    // Built on first use, so a table constructed during static initialisation finds the list
    // ready.
    static std::vector<HandleRegistry*> tables;
    return tables;
}
uint32_t gNextSerial = 1;
}  // namespace

HandleRegistry::HandleRegistry() : _serial(gNextSerial++), _slots(1) {
    // 0 means "no table" and the last serial is the animations' own id space; four billion
    // worlds later the count wraps past both.
    if (gNextSerial == 0 || gNextSerial == 0xffffffffu)
        gNextSerial = 1;
    LiveTables().push_back(this);
}

HandleRegistry::~HandleRegistry() {
    auto& tables = LiveTables();
    tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
    // Find reads through this cache, so it must not outlive the table.
    if (gLast == this)
        gLast = nullptr;
}

HandleRegistry* HandleRegistry::FindSlow(uint32_t serial) {
    if (serial == 0)
        return nullptr;
    for (HandleRegistry* table : LiveTables())
        if (table->_serial == serial) {
            gLast = table;
            return table;
        }
    return nullptr;
}

HandleRegistry::Id HandleRegistry::Register(void* pointer) {
    uint32_t index;
    // A reused slot keeps its raised generation: slot 3 freed at generation 1 comes back as index
    // 3, generation 2.
    if (!_freeList.empty()) {
        index = _freeList.back();
        _freeList.pop_back();
    } else {
        index = uint32_t(_slots.size());
        _slots.emplace_back();
    }
    _slots[index]._pointer = pointer;
    return Id{index, _slots[index]._generation, _serial};
}

void HandleRegistry::Unregister(Id id) {
    if (HandleRegistry* table = Find(id._registry))
        table->Release(id);
}

void HandleRegistry::Release(Id id) {
    if (id._index == 0 || id._index >= _slots.size())
        return;
    Slot& slot = _slots[id._index];
    // A second release of the same id stops here; otherwise the slot would enter the free list
    // twice and serve two objects.
    if (slot._generation != id._generation)
        return;
    slot._pointer = nullptr;
    ++slot._generation;
    if (slot._generation == 0)
        slot._generation = 1;
    _freeList.push_back(id._index);
}

}  // namespace hh
