#pragma once

#include <vector>

namespace hh {

// The enabled components of one type, kept by their own enable and disable hooks so a system
// walks a flat list each frame instead of the scene tree. Header-only and free of the
// renderer's internals, like Draw2D.h, so the canvas keeps its canvases in one too. Removal
// swaps the last item into the hole: the order is not kept. T holds `int _enabledIndex = -1`.
template <class T>
class EnabledList {
public:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    static void Add(T* item, int& index) {
        if (index >= 0)
            return;
        index = int(Items().size());
        Items().push_back(item);
    }
    static void Remove(T* item, int& index) {
        if (index < 0)
            return;
        auto& items = Items();
        items[size_t(index)] = items.back();
        items[size_t(index)]->_enabledIndex = index;
        items.pop_back();
        index = -1;
    }
};

}  // namespace hh
