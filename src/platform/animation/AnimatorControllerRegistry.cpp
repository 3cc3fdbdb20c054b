/*
 * Owns the registered controllers and finds them by a linear search on their names. Entries are
 * never removed and growth moves only the unique_ptrs, so a pointer from Find stays good while the
 * registry lives.
 */
#include "platform/animation/AnimatorControllerRegistry.h"

namespace hh {

AnimatorControllerRegistry& AnimatorControllerRegistry::Instance() {
    static AnimatorControllerRegistry registry;
    return registry;
}

void AnimatorControllerRegistry::Register(std::unique_ptr<const AnimatorController> controller) {
    // A duplicate is destroyed when the parameter goes out of scope.
    if (controller && !Find(controller->Name()))
        _controllers.push_back(std::move(controller));
}

const AnimatorController* AnimatorControllerRegistry::Find(std::string_view name) const {
    for (const auto& c : _controllers)
        if (c->Name() == name)
            return c.get();
    return nullptr;
}

std::string AnimatorControllerRegistry::NameList() const {
    std::string list;
    for (size_t i = 0; i < _controllers.size(); ++i) {
        if (i > 0)
            list += i + 1 == _controllers.size() ? " or " : ", ";
        list += _controllers[i]->Name();
    }
    return list.empty() ? "none is registered" : list;
}

}  // namespace hh
