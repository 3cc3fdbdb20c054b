/*
 * Turns a controller name in a scene file into a pointer to the instance owned by the registry, so
 * controllers must be registered before a scene that names them is read.
 */
#include "platform/animation/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "platform/animation/AnimatorControllerRegistry.h"

namespace hh {

const AnimatorController* AnimatorController::Find(std::string_view name) {
    return AnimatorControllerRegistry::Instance().Find(name);
}

void FieldTraits<const AnimatorController*>::Read(const nlohmann::json& j,
                                                  const AnimatorController*& v, FieldReadContext&) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string())
        detail::FieldTypeError("an animator controller name", j);
    const std::string name = j.get<std::string>();
    v = AnimatorController::Find(name);
    // An unknown name stops the read with the valid names listed; only an explicit null gives an
    // animator no controller.
    if (!v)
        throw ContentError("no animator controller named '" + name + "' (" +
                           AnimatorControllerRegistry::Instance().NameList() + ")");
}

}  // namespace hh
