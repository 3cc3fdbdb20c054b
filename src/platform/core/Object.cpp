/*
 * Keeps the scene tree's links, ownership and active state in step. Each object is owned by its
 * parent's child list, or by the world's top-level list, and SetParent moves that ownership
 * together with the back pointer. SetActive and SetParent both end in RefreshActiveInHierarchy,
 * which leaves the actual switching to the world and does so only for live objects. The lookups
 * walk child names down the tree, and AddComponent completes a component's links before the world
 * hears of it.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/World.h"

namespace hh {

Object::Object(World& world, std::string name)
    : _transform(*this), _world(world), _name(std::move(name)) {
    _id = world.Handles().Register(this);
}

// Children are destroyed before this object's own components, while its transform and name still
// exist; plain member order would destroy the components first and the children after the
// transform.
Object::~Object() {
    HandleRegistry::Unregister(_id);
    _children.clear();
    _components.clear();
}

void Object::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    // Outside the running scene only the own flag is stored.
    if (!_live)
        return;
    const bool parentActive = !_parent || _parent->_activeInHierarchy;
    RefreshActiveInHierarchy(parentActive);
}

void Object::RefreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && _activeSelf && !_destroyed;
    // Switching on a child of an inactive parent gives false both before and after, so the world
    // is not called.
    if (now == _activeInHierarchy)
        return;
    if (now)
        _world.Activate(*this);
    else
        _world.Deactivate(*this);
}

Object* Object::FindDescendant(std::string_view name) const {
    for (const auto& child : _children) {
        if (child->_name == name)
            return child.get();
        if (Object* found = child->FindDescendant(name))
            return found;
    }
    return nullptr;
}

std::unique_ptr<Object> Object::Detach(Object* child) {
    auto it = std::find_if(_children.begin(), _children.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == _children.end())
        return nullptr;
    std::unique_ptr<Object> owned = std::move(*it);
    _children.erase(it);
    owned->_parent = nullptr;
    return owned;
}

void Object::SetParent(Object* parent, bool keepWorldPlacement) {
    if (parent == _parent)
        return;
    // The walk starts at the new parent itself, so an object cannot be put under itself either.
    for (Object* p = parent; p; p = p->_parent)
        if (p == this)
            return;  // would make a cycle
    // Read before the links change, because the world placement depends on the old parent. Scale
    // is not carried over.
    const Vec3 position = _transform.Position();
    const Quat rotation = _transform.Rotation();
    std::unique_ptr<Object> self;
    if (_parent) {
        self = _parent->Detach(this);
    } else {
        auto& roots = _world._roots;
        auto it = std::find_if(roots.begin(), roots.end(),
                               [this](const auto& r) { return r.get() == this; });
        // Returns before any link has changed.
        if (it == roots.end())
            return;  // detached trees are moved by their owner
        self = std::move(*it);
        roots.erase(it);
    }
    _parent = parent;
    if (parent)
        parent->_children.push_back(std::move(self));
    else
        _world._roots.push_back(std::move(self));
    if (keepWorldPlacement) {
        _transform.SetPosition(position);
        _transform.SetRotation(rotation);
    } else {
        _transform.MarkDirty();
    }
    if (_live)
        RefreshActiveInHierarchy(!parent || parent->_activeInHierarchy);
}

Object* Object::Find(std::string_view path) const {
    const Object* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // For "A/B" the name is "A" and "B" remains; empty names, as in "A//B", are skipped. Only
        // the first live match at each level is followed, without backtracking to a sibling of the
        // same name.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty())
            continue;
        const Object* next = nullptr;
        for (const auto& child : current->_children)
            if (child->_name == name && !child->_destroyed) {
                next = child.get();
                break;
            }
        current = next;
    }
    return const_cast<Object*>(current);
}

Object* Object::FindAmong(std::span<const std::unique_ptr<Object>> tops, std::string_view path) {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& top : tops) {
        if (top->_name != first || top->_destroyed)
            continue;
        if (slash == std::string_view::npos)
            return top.get();
        // Unlike Find, this goes on to the next top of the same name when the rest of the path is
        // not below this one.
        if (Object* found = top->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

std::string Object::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

Component* Object::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_object = this;
    // A component gets its handle from the world it joins: until then nothing can refer to it.
    if (c->_id._registry == 0)
        c->_id = _world.Handles().Register(c);
    // Looked up by the dynamic type, so a component passed in as a base pointer still gets its own
    // entry.
    if (!c->_type)
        c->_type = ComponentRegistry::Instance().Find(typeid(*c));
    _components.push_back(std::move(component));
    if (_live)
        _world.OnComponentAdded(*c);
    return c;
}

}  // namespace hh
