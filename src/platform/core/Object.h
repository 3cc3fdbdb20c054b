#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace hh {

class Component;
class World;

// A node of the scene tree: name, tag, active flag, transform, ordered children, components.
// Objects are owned by their parent (top-level ones by the World); refer to one that may be
// destroyed through Handle<Object>.
class Object {
public:
    using HandleBase = Object;

    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    // The own flag, and whether this object and all its ancestors are active.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    Object* Parent() const { return _parent; }
    // Moves this object under `parent` (nullptr: the top level), keeping its world placement
    // when asked. Children keep their order; the moved object goes last.
    void SetParent(Object* parent, bool keepWorldPlacement = true);
    const std::vector<std::unique_ptr<Object>>& Children() const { return _children; }
    size_t ChildCount() const { return _children.size(); }
    Object* Child(size_t index) const { return _children[index].get(); }
    // Slash-separated child names from this object; "" is this object itself.
    Object* Find(std::string_view path) const;
    // The object at `path` whose first name is one of `tops` (a world's top level, or the
    // objects of a scene still being built); leading slashes are ignored.
    static Object* FindAmong(std::span<const std::unique_ptr<Object>> tops, std::string_view path);
    // The first descendant named `name`, depth-first (a rig's bone, wherever it sits).
    Object* FindDescendant(std::string_view name) const;
    std::string Path() const;  // from the top level, for messages

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    // Depth-first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (const auto& child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy)
            return;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        for (const auto& child : _children)
            child->GetComponentsInChildren<T>(out, includeInactive);
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->_parent)
            if (T* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }

    World& GetWorld() const { return _world; }
    HandleRegistry::Id RegistryId() const { return _id; }
    Handle<Object> GetHandle() { return Handle<Object>(this); }

    // Kept when a scene is loaded (only meaningful on top-level objects).
    void SetSurvivesSceneLoad(bool survives) { _survivesSceneLoad = survives; }
    bool IsDestroyed() const { return _destroyed; }
    // Templates are never activated; they are the source of copies.
    bool IsTemplate() const { return _isTemplate; }

private:
    friend class World;
    void RefreshActiveInHierarchy(bool parentActive);
    std::unique_ptr<Object> Detach(Object* child);

    // First and side by side, what marking a moved subtree and working out a world matrix
    // read: the tree's links and the transform. A horde's rigs are walked so every frame.
    Object* _parent = nullptr;
    std::vector<std::unique_ptr<Object>> _children;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    World& _world;
    HandleRegistry::Id _id;
    std::string _name;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _survivesSceneLoad = false;
    bool _destroyed = false;
    bool _isTemplate = false;
    bool _live = false;  // part of the running scene (not a template or an object being built)
    HandleRegistry::Id _madeFrom;  // on a copy's root: the template it was copied from
};

}  // namespace hh
