/*
 * Keeps the process-wide list of bindable operations and runs the one a button was bound to.
 */
#include "platform/ui/UiOperations.h"

namespace hh {

std::deque<UiOperations::Operation>& UiOperations::All() {
    static std::deque<Operation> all;
    return all;
}

void UiOperations::Add(Operation operation) {
    for (Operation& existing : All()) {
        if (existing._type == operation._type && existing._name == operation._name) {
            // Assigning in place keeps the entry's address, so existing bindings call the new
            // operation.
            existing =
                std::move(operation);  // registering again (each test, each app run) replaces
            return;
        }
    }
    All().push_back(std::move(operation));
}

const UiOperations::Operation* UiOperations::Find(const Component& component,
                                                  std::string_view name) {
    // The exact dynamic type must match, so operations registered for a base class are not found
    // on a derived component.
    const std::type_index type(typeid(component));
    for (const Operation& op : All())
        if (op._type == type && op._name == name)
            return &op;
    return nullptr;
}

bool UiCall::Invoke() const {
    Component* target = _component.Get();
    if (!target || !_operation)
        return false;
    _operation->_invoke(*target, _argument);
    return true;
}

}  // namespace hh
