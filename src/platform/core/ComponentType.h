#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/SceneRef.h"

namespace hh {

// One field of a component type: read from a file, copied with a template.
struct FieldInfo {
    std::string _name;
    std::function<void(Component&, const nlohmann::json&, FieldReadContext&)> _read;
    std::function<void(const Component&, Component&, const FieldCopyContext&)> _copy;
};

// One scene reference of a component type: found when the scene is built, copied with a
// template.
struct RefInfo {
    std::function<void(Component&, const RefScope&)> _resolve;
    std::function<void(const Component&, Component&, const FieldCopyContext&)> _copy;
};

// A registered component type: its name in files, a factory and its field table, declared
// once and used for loading, copying and error messages.
class ComponentType {
public:
    ComponentType(std::string name, std::function<std::unique_ptr<Component>()> create)
        : _name(std::move(name)), _create(std::move(create)) {}

    const std::string& Name() const { return _name; }
    const FieldInfo* FindField(std::string_view name) const;
    std::unique_ptr<Component> Create() const;
    // Destroys `component` (of this type) and constructs it again in the same place, so a
    // reused copy starts from the state a new one has; the world gives it back its object,
    // type and handle.
    void Renew(Component& component) const { _renew(component); }
    void SetRenew(void (*renew)(Component&)) { _renew = renew; }
    bool CanRenew() const { return _renew != nullptr; }
    // Copies every field and scene reference of `source` into `target` (same type).
    void CopyFields(const Component& source, Component& target, const FieldCopyContext& c) const;
    // Finds every scene reference of `component`; throws ContentError for a missing one.
    void ResolveRefs(Component& component, const RefScope& scope) const;
    bool HasRefs() const { return !_refs.empty(); }

    void AddField(FieldInfo field) { _fields.push_back(std::move(field)); }
    FieldInfo& LastField() { return _fields.back(); }
    void AddRef(RefInfo ref) { _refs.push_back(std::move(ref)); }

private:
    std::string _name;
    std::function<std::unique_ptr<Component>()> _create;
    void (*_renew)(Component&) = nullptr;
    std::vector<FieldInfo> _fields;
    std::vector<RefInfo> _refs;
};

// Declares the fields of component type T:
//   table.Field("_speed", &PlayerControllerScript::_speed);
template <class T>
class FieldTable {
public:
    explicit FieldTable(ComponentType& type) : _type(type) {}
    template <class V>
    FieldTable& Field(std::string name, V T::*member) {
        FieldInfo info;
        info._name = name;
        info._read = [member, name](Component& c, const nlohmann::json& j, FieldReadContext& ctx) {
            try {
                FieldTraits<V>::Read(j, static_cast<T&>(c).*member, ctx);
            } catch (const ContentError& e) {
                throw ContentError("field '" + name + "': " + e.what());
            }
        };
        info._copy = [member](const Component& s, Component& d, const FieldCopyContext& ctx) {
            FieldTraits<V>::Copy(static_cast<const T&>(s).*member, static_cast<T&>(d).*member, ctx);
        };
        _type.AddField(std::move(info));
        return *this;
    }
    // A field where a negative value has no meaning (a size, a radius, a mass): refused on load.
    template <class V>
    FieldTable& NonNegativeField(std::string name, V T::*member) {
        Field(name, member);
        FieldInfo& info = _type.LastField();
        info._read = [read = std::move(info._read), member, name](
                         Component& c, const nlohmann::json& j, FieldReadContext& ctx) {
            read(c, j, ctx);
            if (!detail::IsNonNegative(static_cast<T&>(c).*member))
                throw ContentError("field '" + name + "': must not be negative, got " + j.dump());
        };
        return *this;
    }

    // Scene references whose paths the members carry: `SceneRef<Text> _title{"Canvas/Title"};`,
    // or a fixed array of them.
    template <class... M>
    FieldTable& Refs(M T::*... members) {
        (AddRef(members), ...);
        return *this;
    }
    // Scene references kept by a part of T, a member object doing a share of T's work:
    // `table.PartRefs(&GameManagerScript::_tally, &RoundTally::_panel, &RoundTally::_title)`.
    template <class P, class... M>
    FieldTable& PartRefs(P T::*part, M P::*... members) {
        (AddPartRef(part, members), ...);
        return *this;
    }

private:
    template <class P, class V>
    void AddPartRef(P T::*part, SceneRef<V> P::*member) {
        RefInfo info;
        info._resolve = [part, member](Component& c, const RefScope& scope) {
            ((static_cast<T&>(c).*part).*member).Resolve(c.GetObject(), scope);
        };
        info._copy = [part, member](const Component& s, Component& d, const FieldCopyContext& ctx) {
            ((static_cast<T&>(d).*part).*member)._id =
                ctx.Map(((static_cast<const T&>(s).*part).*member)._id);
        };
        _type.AddRef(std::move(info));
    }
    template <class V>
    void AddRef(SceneRef<V> T::*member) {
        RefInfo info;
        info._resolve = [member](Component& c, const RefScope& scope) {
            (static_cast<T&>(c).*member).Resolve(c.GetObject(), scope);
        };
        info._copy = [member](const Component& s, Component& d, const FieldCopyContext& ctx) {
            (static_cast<T&>(d).*member)._id = ctx.Map((static_cast<const T&>(s).*member)._id);
        };
        _type.AddRef(std::move(info));
    }
    template <class V, size_t N>
    void AddRef(std::array<SceneRef<V>, N> T::*member) {
        RefInfo info;
        info._resolve = [member](Component& c, const RefScope& scope) {
            for (SceneRef<V>& ref : static_cast<T&>(c).*member)
                ref.Resolve(c.GetObject(), scope);
        };
        info._copy = [member](const Component& s, Component& d, const FieldCopyContext& ctx) {
            for (size_t i = 0; i < N; ++i)
                (static_cast<T&>(d).*member)[i]._id =
                    ctx.Map((static_cast<const T&>(s).*member)[i]._id);
        };
        _type.AddRef(std::move(info));
    }

    ComponentType& _type;
};

// Every component type the game can load from a file, by name and by C++ type.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T>
    ComponentType& Register(std::string name, void (*declare)(FieldTable<T>&) = nullptr) {
        auto it = _byType.find(std::type_index(typeid(T)));
        if (it != _byType.end())
            return *it->second;
        auto type = std::make_unique<ComponentType>(name, [] { return std::make_unique<T>(); });
        ComponentType& ref = *type;
        ref.SetRenew([](Component& c) {
            T& t = static_cast<T&>(c);
            t.~T();
            ::new (static_cast<void*>(&t)) T();
        });
        if (declare) {
            FieldTable<T> table(ref);
            declare(table);
        }
        _byType[std::type_index(typeid(T))] = &ref;
        _byName[name] = std::move(type);
        return ref;
    }
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(const std::type_info& type) const;

private:
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> _byName;
    std::unordered_map<std::type_index, ComponentType*> _byType;
};

}  // namespace hh
