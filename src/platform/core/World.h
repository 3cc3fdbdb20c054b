#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"

namespace hh {

class Component;
class Engine;

// The running scene: the top-level objects, the lists the engine loop dispatches hooks over,
// deferred destruction and copies of templates.
class World {
public:
    explicit World(Engine& engine);
    ~World();

    Engine& GetEngine() const { return _engine; }
    // The table behind the handles of this world's objects and components.
    HandleRegistry& Handles() { return _handles; }

    // A new, active object at the top level or under `parent`.
    Object* CreateObject(std::string name, Object* parent = nullptr);
    // An object that is not part of the scene yet: build it, then Attach it.
    std::unique_ptr<Object> CreateDetached(std::string name);
    // Puts a detached tree into the scene (under `parent` or at the top level) and runs the
    // creation and enable hooks of everything that is active in it, in hierarchy order.
    // Under a parent that is itself detached, it only joins that tree.
    Object* Attach(std::unique_ptr<Object> root, Object* parent = nullptr);
    // Keeps a detached tree as a template: never active, only the source of copies.
    // Adds a loaded scene's top-level objects: every one is in the world before the first
    // creation hook runs, so any of them can find any other.
    void AttachAll(std::vector<std::unique_ptr<Object>>& roots);
    Object* AddTemplate(std::unique_ptr<Object> root);
    // A template kept under a name (the loader's prefabs), so a name finds it again in this
    // world only; null when there is none by that name.
    Object* AddTemplate(std::unique_ptr<Object> root, const std::string& name);
    Object* FindTemplate(const std::string& name) const;

    // Copy of `source` with every field copied and every reference inside it remapped to the
    // copy. Scene references its template left for a scene (a template is read without one) are
    // found in this world first; a missing one is one error line and stays empty. An active
    // copy runs its creation and enable hooks before this returns.
    // A copy of a template that is destroyed whole, still laid out as its template, is kept
    // switched off and made new again by the next copy of that template: every object and
    // component reads as new (fresh handles, constructed again, fields copied, hooks run), so
    // drops and effects spawned and removed in play allocate nothing once warm.
    Object* Instantiate(const Object& source, Object* parent = nullptr);
    // The same copy, not yet part of the scene (the loader places templates this way).
    std::unique_ptr<Object> CopyDetached(const Object& source);
    Object* Instantiate(const Object& source, const Vec3& position, const Quat& rotation,
                        Object* parent = nullptr);

    // Destroyed at the end of the frame, or `delay` game seconds later.
    void Destroy(Object* object, float delay = 0);
    // While hooks are running (the engine's frame, creation and enable hooks), the object is
    // only switched off and marked destroyed at once, and freed at the end of the frame, so the
    // code that called the hook never reads a freed object.
    void DestroyImmediate(Object* object);

    // A stretch of code that runs hooks: destroys asked for inside it wait for the frame's end.
    class HookScope {
    public:
        explicit HookScope(World& world) : _world(world) { ++_world._hookDepth; }
        ~HookScope() { --_world._hookDepth; }
        HookScope(const HookScope&) = delete;
        HookScope& operator=(const HookScope&) = delete;

    private:
        World& _world;
    };

    const std::vector<std::unique_ptr<Object>>& Roots() const { return _roots; }
    // Slash-separated path from the top level: "Player Root/Player".
    Object* Find(std::string_view path) const;
    // The first object, in tree order, whose tag is `tag`, active or not.
    Object* FindWithTag(std::string_view tag) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (const auto& root : _roots)
            if (T* t = root->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& root : _roots)
            root->GetComponentsInChildren<T>(out, includeInactive);
    }

    // Hook dispatch, called by the engine loop.
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();
    void RunDestroys();
    // Discards every top-level object not marked to survive scene loads.
    void Clear(bool keepSurvivors);
    // Destroyed copies kept for reuse; the copies made so far, and how many of them were
    // kept ones made again.
    size_t RecycledCount() const { return _recycled.size(); }
    size_t CopyCount() const { return _copies; }
    size_t ReusedCount() const { return _reused; }
    // The most destroyed copies of one template kept for reuse.
    static constexpr size_t kMaxRecycledPerTemplate = 16;

private:
    friend class Object;
    friend class Component;
    void OnComponentAdded(Component& c);
    void Activate(Object& o);
    void MarkActive(Object& o);
    void RunActivationHooks(Object& o);
    void Deactivate(Object& o);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void DestroyTree(Object& o);
    // Runs the destroy hooks and frees the tree now.
    void DestroyNow(Object& o);
    void Compact();
    void Unlist(Component& c, int hook);  // takes it off the list of one frame hook
    void MarkLive(Object& o, bool live);
    // A destroyed copy of a template kept for reuse (false: it is to be freed).
    bool Recycle(std::unique_ptr<Object>& copy);
    // A kept copy of `source` made new again, not yet part of the scene; null when none.
    std::unique_ptr<Object> Reuse(const Object& source);
    // Finds a copy's scene references, when it goes into the scene, and attaches it.
    Object* PlaceCopy(std::unique_ptr<Object> copy, Object* parent);
    void RetireTree(Object& o);
    void RenewTree(Object& o, const Object& source);
    template <class Fn>
    void Dispatch(int hook, Fn&& fn);

    Engine& _engine;
    // First, so it outlives every object that registered in it.
    HandleRegistry _handles;
    std::vector<std::unique_ptr<Object>> _roots;
    std::vector<std::unique_ptr<Object>> _templates;
    std::unordered_map<std::string, Handle<Object>> _namedTemplates;
    // For each frame hook, the enabled components it runs on, in the order they were enabled;
    // a component whose hook turns out to do nothing leaves that list. Null slots are
    // compacted after a pass.
    static constexpr int kFrameHooks = 3;  // fixed update, update, late update
    std::vector<Component*> _hooked[kFrameHooks];
    std::vector<HandleRegistry::Id> _pendingStart;
    size_t _hookedCount = 0;  // the listed components of all three lists
    int _dispatchDepth = 0;
    int _hookDepth = 0;
    bool _needsCompact = false;
    struct PendingDestroy {
        Handle<Object> _object;
        double _at;
    };
    std::vector<PendingDestroy> _pendingDestroy;
    struct Recycled {
        HandleRegistry::Id _template;
        std::unique_ptr<Object> _copy;
    };
    std::vector<Recycled> _recycled;
    size_t _copies = 0;
    size_t _reused = 0;
    // Kept between copies, so a copy reuses their room.
    struct CopyScratch;
    std::unique_ptr<CopyScratch> _copyScratch;
};

}  // namespace hh
