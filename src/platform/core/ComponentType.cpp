/*
 * Keeps the table of component types, found by name or by C++ type, and uses each type's field and
 * reference lists to create, copy and link components.
 */
#include "platform/core/ComponentType.h"

namespace hh {

const FieldInfo* ComponentType::FindField(std::string_view name) const {
    for (const auto& f : _fields)
        if (f._name == name)
            return &f;
    return nullptr;
}

std::unique_ptr<Component> ComponentType::Create() const {
    auto c = _create();
    // Ties the new component to its field table; one constructed directly keeps a null Type().
    c->_type = this;
    return c;
}

void ComponentType::CopyFields(const Component& source, Component& target,
                               const FieldCopyContext& c) const {
    for (const auto& f : _fields)
        f._copy(source, target, c);
    for (const auto& r : _refs)
        r._copy(source, target, c);
}

void ComponentType::ResolveRefs(Component& component, const RefScope& scope) const {
    for (const auto& r : _refs)
        r._resolve(component, scope);
}

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on the first call, so code that runs during static initialisation can already use it.
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) const {
    auto it = _byType.find(std::type_index(type));
    // The name table owns the types; this one hands out its pointer as stored.
    return it == _byType.end() ? nullptr : it->second;
}

}  // namespace hh
