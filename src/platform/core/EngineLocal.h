#pragma once

#include <cstddef>
#include <memory>

namespace hh {

class Engine;

namespace detail {
class EngineLocalBase {
public:
    virtual ~EngineLocalBase() = default;
};
// The engine's slot for one kind of engine-local value; slots are numbered once per process.
std::unique_ptr<EngineLocalBase>& EngineLocalSlot(Engine& engine, size_t slot);
size_t NextEngineLocalSlot();

template <class T>
struct EngineLocalValue : EngineLocalBase {
    T _value;
};
}  // namespace detail

// The one T of `engine`, made on first use and destroyed with the engine: the state a folder
// keeps per engine when it has no server of its own (the active navigation surface, the
// listener of a round). Two engines alive at once never see each other's, and nothing of it
// is left in the process when the engine goes. T names a struct of its own folder, so no two
// folders share a slot by accident.
template <class T>
T& EngineLocal(Engine& engine) {
    static const size_t slot = detail::NextEngineLocalSlot();
    std::unique_ptr<detail::EngineLocalBase>& held = detail::EngineLocalSlot(engine, slot);
    if (!held)
        held = std::make_unique<detail::EngineLocalValue<T>>();
    return static_cast<detail::EngineLocalValue<T>&>(*held)._value;
}

}  // namespace hh
