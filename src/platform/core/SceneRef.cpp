/*
 * Turns the fixed paths of scene references into objects while a tree is built. ResolveSceneRefs
 * visits each component whose type has references, and FindTarget picks the starting point and
 * decides whether a miss is an error, a wait or an accepted absence.
 */
#include "platform/core/SceneRef.h"

#include <string>

#include "platform/core/ComponentType.h"

namespace hh {

const Object* SceneRefBase::FindTarget(const Object& owner, const RefScope& scope) const {
    const Object* found = nullptr;
    const char* where = "";
    switch (_root) {
        case RefRoot::Self:
            found = owner.Find(_path);
            where = " below it";
            break;
        case RefRoot::Parent:
            // The root of a prefab gets its parent where the prefab is placed.
            if (!owner.Parent() && !scope._findInScene)
                return nullptr;
            found = owner.Parent() ? owner.Parent()->Find(_path) : nullptr;
            where = " beside it";
            break;
        case RefRoot::Scene:
            // Without a scene even a required reference returns null instead of throwing, so it
            // can be resolved later.
            if (!scope._findInScene)
                return nullptr;
            found = scope._findInScene(_path);
            break;
    }
    if (!found && _need == RefNeed::Required)
        throw ContentError("no object at path '" + std::string(_path) + "'" + where);
    return found;
}

void ResolveSceneRefs(Object& object, const RefScope& scope) {
    for (const auto& c : object.Components()) {
        const ComponentType* type = c->Type();
        if (!type || !type->HasRefs())
            continue;
        // The try covers one component and not the recursion below, so an error gets its object
        // path and type name once, not again at every ancestor.
        try {
            type->ResolveRefs(*c, scope);
        } catch (const ContentError& e) {
            throw ContentError(object.Path() + ": " + type->Name() + ": " + e.what());
        }
    }
    for (const auto& child : object.Children())
        ResolveSceneRefs(*child, scope);
}

void SceneRefBase::MissingComponent(const Object& found, const std::type_info& type) {
    const ComponentType* registered = ComponentRegistry::Instance().Find(type);
    // An unregistered type has no name to show, so a general phrase stands in.
    throw ContentError("object '" + found.Path() + "' has no " +
                       (registered ? registered->Name() : std::string("component of the type")));
}

}  // namespace hh
