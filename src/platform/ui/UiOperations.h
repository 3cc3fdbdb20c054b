#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/Component.h"

namespace hh {

// The one value a bound operation may take, written in the scene file next to the binding.
struct UiArgument {
    enum class Kind : uint8_t { None, Bool, Int, Float, String };
    Kind _kind = Kind::None;
    bool _bool = false;
    int _int = 0;
    float _float = 0;
    std::string _string;
};

// The public operations of game components that canvas buttons may be bound to by name in a
// scene file. Game folders register theirs next to their components:
//   UiOperations::Register<GameManagerScript>("NextRound", &GameManagerScript::NextRound);
// What a type offers its buttons belongs to the type, like its field table: it is registered
// once and is the same in every engine. A binding resolves to a component of the scene being
// read, so a button only ever calls into its own engine.
class UiOperations {
public:
    struct Operation {
        std::type_index _type;
        std::string _name;
        UiArgument::Kind _argument;
        std::function<void(Component&, const UiArgument&)> _invoke;
    };

    template <class T>
    static void Register(std::string name, void (T::*method)()) {
        Add({typeid(T), std::move(name), UiArgument::Kind::None,
             [method](Component& c, const UiArgument&) { (static_cast<T&>(c).*method)(); }});
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(bool)) {
        Add({typeid(T), std::move(name), UiArgument::Kind::Bool,
             [method](Component& c, const UiArgument& a) {
                 (static_cast<T&>(c).*method)(a._bool);
             }});
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(int)) {
        Add({typeid(T), std::move(name), UiArgument::Kind::Int,
             [method](Component& c, const UiArgument& a) {
                 (static_cast<T&>(c).*method)(a._int);
             }});
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(float)) {
        Add({typeid(T), std::move(name), UiArgument::Kind::Float,
             [method](Component& c, const UiArgument& a) {
                 (static_cast<T&>(c).*method)(a._float);
             }});
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(const std::string&)) {
        Add({typeid(T), std::move(name), UiArgument::Kind::String,
             [method](Component& c, const UiArgument& a) {
                 (static_cast<T&>(c).*method)(a._string);
             }});
    }

    // The operation `name` of the component's own type; null when it has none of that name.
    static const Operation* Find(const Component& component, std::string_view name);

private:
    static void Add(Operation operation);
    static std::deque<Operation>& All();  // a deque: bindings keep pointers to entries
};

// One entry of a button's press list: an operation of a component on an object, resolved once
// when the scene is read. In a scene file:
//   {"target": "Game Manager", "type": "GameManagerScript", "operation": "NextRound"}
// with "argument": true / 2 / 0.5 / "text" for an operation that takes one.
struct UiCall {
    Handle<Component> _component;
    const UiOperations::Operation* _operation = nullptr;
    UiArgument _argument;

    // False when the component is gone (destroyed since the scene was read).
    bool Invoke() const;
};

}  // namespace hh
