#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace hh {

class Engine;
class EnabledListBase;

namespace detail {
// The engine's slot for the list of one component type; slots are numbered once per process.
std::unique_ptr<EnabledListBase>& EnabledListSlot(Engine& engine, size_t slot);
size_t NextEnabledListSlot();
}  // namespace detail

// The enabled components of one type in one engine, kept by their own enable and disable
// hooks (through ServerMember) so a server walks a flat list each frame instead of the scene
// tree. Each engine has its own: two engines alive at once never see each other's. Removal
// swaps the last item into the hole, so the order is not kept.
class EnabledListBase {
public:
    virtual ~EnabledListBase() = default;
};

template <class T>
class EnabledList : public EnabledListBase {
public:
    // The list of `engine`, the server ServerMember<T, EnabledList<T>> joins.
    static EnabledList* Of(Engine& engine) {
        static const size_t slot = detail::NextEnabledListSlot();
        std::unique_ptr<EnabledListBase>& list = detail::EnabledListSlot(engine, slot);
        if (!list)
            list = std::make_unique<EnabledList>();
        return static_cast<EnabledList*>(list.get());
    }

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
