#pragma once

#include <vector>

#include "platform/core/EngineLocal.h"

namespace hh {

// The enabled components of one type in one engine, kept by their own enable and disable
// hooks (through ServerMember) so a server walks a flat list each frame instead of the scene
// tree. Each engine has its own: two engines alive at once never see each other's. Removal
// swaps the last item into the hole, so the order is not kept.
template <class T>
class EnabledList {
public:
    // The list of `engine`, the server ServerMember<T, EnabledList<T>> joins.
    static EnabledList* Of(Engine& engine) { return &EngineLocal<EnabledList>(engine); }

    const std::vector<T*>& Items() const { return _items; }

    void Join(T& item) {
        if (item._server)
            return;
        item._server = this;
        item._memberIndex = int(_items.size());
        _items.push_back(&item);
    }
    void Leave(T& item) {
        if (item._server != this)
            return;
        T* last = _items.back();
        _items[size_t(item._memberIndex)] = last;
        last->_memberIndex = item._memberIndex;
        _items.pop_back();
        item._memberIndex = -1;
        item._server = nullptr;
    }

private:
    std::vector<T*> _items;
};

}  // namespace hh
