#pragma once

#include "platform/core/HandleRegistry.h"

namespace hh {

// A reference to a scene object or component that reads as empty once its target is destroyed.
// Copying a template remaps handles that point inside the template to the copy.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { *this = target; }
    Handle& operator=(T* target) {
        _id = target ? target->RegistryId() : HandleRegistry::Id{};
        return *this;
    }
    template <class U>
    Handle(const Handle<U>& other) : _id(other.Id()) {
        static_assert(std::is_base_of_v<T, U>, "handles convert only to a base type");
    }

    T* Get() const {
        return static_cast<T*>(static_cast<typename T::HandleBase*>(HandleRegistry::Resolve(_id)));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return _id == other._id; }
    bool operator==(const T* target) const { return Get() == target; }

    HandleRegistry::Id Id() const { return _id; }
    static Handle FromId(HandleRegistry::Id id) {
        Handle h;
        h._id = id;
        return h;
    }

private:
    HandleRegistry::Id _id;
};

}  // namespace hh
