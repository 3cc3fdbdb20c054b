#include "platform/core/SceneRef.h"

#include <string>

#include "platform/core/ComponentType.h"

namespace hh {

const Object* SceneRefBase::FindTarget(const Object& owner, const RefScope& scope) const {
    if (_root == RefRoot::Self) {
        if (const Object* found = owner.Find(_path))
            return found;
        throw ContentError("no object at path '" + std::string(_path) + "' below it");
    }
    if (!scope._findInScene)
        return nullptr;
    if (const Object* found = scope._findInScene(_path))
        return found;
    throw ContentError("no object at path '" + std::string(_path) + "'");
}

void SceneRefBase::MissingComponent(const Object& found, const std::type_info& type) {
    const ComponentType* registered = ComponentRegistry::Instance().Find(type);
    throw ContentError("object '" + found.Path() + "' has no " +
                       (registered ? registered->Name() : std::string("component of the type")));
}

}  // namespace hh
