#include "platform/core/HandleRegistry.h"

namespace hh {

std::vector<HandleRegistry::Slot>& HandleRegistry::Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}

std::vector<uint32_t>& HandleRegistry::FreeList() {
    static std::vector<uint32_t> freeList;
    return freeList;
}

HandleRegistry::Id HandleRegistry::Register(void* pointer) {
    auto& slots = Slots();
    auto& freeList = FreeList();
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = uint32_t(slots.size());
        slots.emplace_back();
    }
    slots[index]._pointer = pointer;
    return Id{index, slots[index]._generation};
}

void HandleRegistry::Unregister(Id id) {
    auto& slots = Slots();
    if (id._index == 0 || id._index >= slots.size()) return;
    Slot& slot = slots[id._index];
    if (slot._generation != id._generation) return;
    slot._pointer = nullptr;
    ++slot._generation;
    if (slot._generation == 0) slot._generation = 1;
    FreeList().push_back(id._index);
}

std::size_t HandleRegistry::LiveCount() {
    return Slots().size() - 1 - FreeList().size();
}

}  // namespace hh
