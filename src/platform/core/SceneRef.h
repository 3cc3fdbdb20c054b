#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Handle.h"
#include "platform/core/Object.h"

namespace hh {

// Where a SceneRef's path starts: the scene's top level, the object holding the component, or
// that object's parent (a sibling's name).
enum class RefRoot : uint8_t { Scene, Self, Parent };
// Whether a scene without the object is wrong. Optional is for an object that whole kinds of
// scene leave out (a yard without a vehicle), never for a node that content might rename.
enum class RefNeed : uint8_t { Required, Optional };

// What references are found in while the loader builds a tree. A prefab has no scene: its
// scene-rooted references wait for the scene its copy is placed in.
struct RefScope {
    std::function<Object*(std::string_view)> _findInScene;  // empty while a prefab is read
};

// A scene object, or a component on one, that code names by a fixed path ("Canvas/Ads Panel").
// The loader finds it once, when the scene or the prefab holding the component is built; a
// missing one is a content error naming the file, the object and the path, and the scene is not
// loaded. Play reads the handle and never a path, so a renamed node cannot fail silently.
// Declared in the component's field table (`table.Refs(&T::_panel, &T::_title)`); the copy of a
// template points at its own objects, as other references do.
class SceneRefBase {
public:
    const char* Path() const { return _path; }
    RefRoot Root() const { return _root; }
    HandleRegistry::Id Id() const { return _id; }

protected:
    constexpr SceneRefBase(const char* path, RefRoot root, RefNeed need)
        : _path(path), _root(root), _need(need) {}
    // The object at the path from `owner`; null when it waits for the scene or an optional one
    // is not there. Throws ContentError when a required one is missing.
    const Object* FindTarget(const Object& owner, const RefScope& scope) const;
    [[noreturn]] static void MissingComponent(const Object& found, const std::type_info& type);

    const char* _path;
    RefRoot _root;
    RefNeed _need;
    HandleRegistry::Id _id;

    template <class T>
    friend class FieldTable;
};

template <class T = Object>
class SceneRef : public SceneRefBase {
public:
    constexpr explicit SceneRef(const char* path, RefRoot root = RefRoot::Scene,
                                RefNeed need = RefNeed::Required)
        : SceneRefBase(path, root, need) {}

    T* Get() const { return Handle<T>::FromId(_id).Get(); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Resolve(const Object& owner, const RefScope& scope) {
        const Object* found = FindTarget(owner, scope);
        if (!found) {
            if (scope._findInScene)
                _id = {};  // an optional one the scene leaves out
            return;
        }
        if constexpr (std::is_same_v<T, Object>) {
            _id = found->RegistryId();
        } else {
            T* target = found->GetComponent<T>();
            if (!target)
                MissingComponent(*found, typeid(T));
            _id = target->RegistryId();
        }
    }
};

// Finds the scene references of every component in the tree. A missing required one throws
// ContentError naming the object's path and the component.
void ResolveSceneRefs(Object& root, const RefScope& scope);

}  // namespace hh
