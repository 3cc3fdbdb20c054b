/*
 * Reads a button binding from scene JSON in two stages. The shape of the JSON and its argument are
 * checked at once, while the target object, its component and the operation are looked up in a
 * deferred step, because the target may come later in the file. Each mismatch throws an error that
 * names what was wrong.
 */
#include "platform/ui/UiFields.h"

#include "platform/core/ComponentType.h"

namespace hh {

namespace {
const char* KindName(UiArgument::Kind kind) {
    switch (kind) {
        case UiArgument::Kind::None:
            return "no argument";
        case UiArgument::Kind::Bool:
            return "a boolean";
        case UiArgument::Kind::Int:
            return "an integer";
        case UiArgument::Kind::Float:
            return "a number";
        case UiArgument::Kind::String:
            return "a string";
    }
    return "?";
}

// An integer fills the float as well, so the deferred step can turn it into a number by changing
// only its kind.
UiArgument ReadArgument(const nlohmann::json& j) {
    UiArgument a;
    if (j.is_boolean()) {
        a._kind = UiArgument::Kind::Bool;
        a._bool = j.get<bool>();
    } else if (j.is_number_integer()) {
        a._kind = UiArgument::Kind::Int;
        a._int = j.get<int>();
        a._float = float(a._int);
    } else if (j.is_number()) {
        a._kind = UiArgument::Kind::Float;
        a._float = j.get<float>();
    } else if (j.is_string()) {
        a._kind = UiArgument::Kind::String;
        a._string = j.get<std::string>();
    } else {
        throw ContentError("a button argument must be a boolean, a number or a string, got " +
                           j.dump());
    }
    return a;
}
}  // namespace

void FieldTraits<UiCall>::Read(const nlohmann::json& j, UiCall& v, FieldReadContext& ctx) {
    if (!j.is_object())
        detail::FieldTypeError("a binding {\"target\", \"type\", \"operation\"}", j);
    // Unknown keys are refused, so a misspelt "argument" is an error and not a binding that
    // silently lacks its value.
    for (const auto& [key, value] : j.items())
        if (key != "target" && key != "type" && key != "operation" && key != "argument")
            throw ContentError("unknown key '" + key + "' in a button binding");
    for (const char* key : {"target", "type", "operation"})
        if (!j.contains(key) || !j[key].is_string())
            throw ContentError(std::string("a button binding needs the string \"") + key + "\"");
    const UiArgument argument = j.contains("argument") ? ReadArgument(j["argument"]) : UiArgument{};
    const std::string type = j["type"].get<std::string>();
    const std::string operation = j["operation"].get<std::string>();
    const nlohmann::json target = j["target"];
    // The JSON values are captured by copy because the reader's locals are gone when this runs; v
    // and ctx are captured by reference and must still be in place then.
    ctx.Defer([&v, &ctx, target, type, operation, argument] {
        Object* o = detail::ResolveObjectPath(ctx, target);
        Component* component = nullptr;
        // There is no early exit, so with several components of the same type the last one is
        // bound.
        for (const auto& c : o->Components())
            if (c->Type() && c->Type()->Name() == type)
                component = c.get();
        if (!component)
            throw ContentError("object '" + o->Path() + "' has no component '" + type + "'");
        const UiOperations::Operation* op = UiOperations::Find(*component, operation);
        if (!op)
            throw ContentError("'" + type + "' has no button operation '" + operation + "'");
        UiArgument a = argument;
        // An integer is a fine value for an operation that takes a number.
        if (op->_argument == UiArgument::Kind::Float && a._kind == UiArgument::Kind::Int)
            a._kind = UiArgument::Kind::Float;
        // An argument of 2 suits an operation that takes a number, but 0.5 is refused for one that
        // takes an integer. A binding without an argument has kind None and matches only
        // operations that take none.
        if (a._kind != op->_argument)
            throw ContentError("operation '" + operation + "' takes " + KindName(op->_argument) +
                               ", the binding gives " + KindName(a._kind));
        v._component = component;
        v._operation = op;
        v._argument = std::move(a);
    });
}

}  // namespace hh
