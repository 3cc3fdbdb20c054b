/*
 * Keeps the tree of running objects and takes their components through creation, enabling, start,
 * frame hooks and destruction. An attached tree is marked live, then activated; activation lists
 * enabled components for the frame hooks and queues them for their start, and the run methods walk
 * those lists. Destruction switches a tree off, runs its destroy hooks, takes it from its owner,
 * then frees it or keeps it for the next copy of its template. Hooks may enable, disable or
 * destroy things midway, so frame lists blank slots instead of erasing them, and the queues hold
 * handles or ids.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldContext.h"
#include "platform/core/Log.h"
#include "platform/core/SceneRef.h"

namespace hh {

// Working room for one copy: the context maps source ids to copy ids, and the pairs remember which
// component's fields go to which. The world has a single one, so no second copy may begin between
// clearing it and the last field copied.
struct World::CopyScratch {
    FieldCopyContext _context;
    std::vector<std::pair<const Component*, Component*>> _pairs;
};

World::World(Engine& engine) : _engine(engine), _copyScratch(std::make_unique<CopyScratch>()) {}

// Cleared in the body, while the lists, queues and handle table still exist, because destroy hooks
// use them.
World::~World() {
    Clear(false);
}

Object* World::CreateObject(std::string name, Object* parent) {
    return Attach(CreateDetached(std::move(name)), parent);
}

std::unique_ptr<Object> World::CreateDetached(std::string name) {
    return std::make_unique<Object>(*this, std::move(name));
}

// Covers inactive children too: live means part of the scene, not switched on.
void World::MarkLive(Object& o, bool live) {
    o._live = live;
    for (const auto& child : o._children)
        MarkLive(*child, live);
}

// Ownership passes to the parent or to the top-level list, and the raw pointer returned is only
// borrowed.
Object* World::Attach(std::unique_ptr<Object> root, Object* parent) {
    Object* o = root.get();
    o->_parent = parent;
    if (parent)
        parent->_children.push_back(std::move(root));
    else
        _roots.push_back(std::move(root));
    o->GetTransform().MarkDirty();
    // Nothing is marked or activated here; when the top of that detached tree is attached later,
    // the walk from it reaches this object as well.
    if (parent && !parent->_live)
        return o;  // building a detached tree
    // Must come before the refresh: a creation hook that attaches something under this tree would
    // otherwise find its parent not live, and the new object would get no activation.
    MarkLive(*o, true);
    o->RefreshActiveInHierarchy(!parent || parent->ActiveInHierarchy());
    return o;
}

void World::AttachAll(std::vector<std::unique_ptr<Object>>& roots) {
    // The new roots take the slots from here to the end, so with 3 roots present and 2 added, the
    // second loop visits slots 3 and 4.
    const size_t first = _roots.size();
    for (auto& root : roots) {
        root->_parent = nullptr;
        root->GetTransform().MarkDirty();
        MarkLive(*root, true);
        _roots.push_back(std::move(root));
    }
    roots.clear();
    // Indices, not pointers into _roots: a creation hook may add objects.
    const size_t end = _roots.size();
    for (size_t i = first; i < end; ++i)
        _roots[i]->RefreshActiveInHierarchy(true);
}

// Searches each object before its children. A destroyed object is passed over, but its children
// are still looked at.
Object* World::FindWithTag(std::string_view tag) const {
    std::function<Object*(Object&)> search = [&](Object& o) -> Object* {
        if (o._tag == tag && !o._destroyed)
            return &o;
        for (const auto& child : o._children)
            if (Object* found = search(*child))
                return found;
        return nullptr;
    };
    for (const auto& root : _roots)
        if (Object* found = search(*root))
            return found;
    return nullptr;
}

// Marks every object of the tree, not just the top, so a copy taken from an inner object also
// counts as made from a template. The tree is never marked live or activated.
Object* World::AddTemplate(std::unique_ptr<Object> root) {
    Object* o = root.get();
    std::function<void(Object&)> mark = [&](Object& x) {
        x._isTemplate = true;
        for (const auto& c : x._children)
            mark(*c);
    };
    mark(*o);
    _templates.push_back(std::move(root));
    return o;
}

// Using a name again points it at the new template; the earlier one stays owned, so references to
// it hold.
Object* World::AddTemplate(std::unique_ptr<Object> root, const std::string& name) {
    Object* t = AddTemplate(std::move(root));
    _namedTemplates[name] = Handle<Object>(t);
    return t;
}

Object* World::FindTemplate(const std::string& name) const {
    auto found = _namedTemplates.find(name);
    return found == _namedTemplates.end() ? nullptr : found->second.Get();
}

void World::Activate(Object& o) {
    HookScope hooks(*this);
    // The whole subtree reads as active before any hook runs, so a parent's creation hook can
    // already use its children (start their sounds, find their components).
    MarkActive(o);
    RunActivationHooks(o);
}

// Leaves out children that are switched off themselves, destroyed, or already active, together
// with everything below them.
void World::MarkActive(Object& o) {
    o._activeInHierarchy = true;
    for (const auto& child : o._children)
        if (child->_activeSelf && !child->_destroyed && !child->_activeInHierarchy)
            MarkActive(*child);
}

// An object's own components go before its children, and each component is created before it is
// enabled. The two flags are tested separately, so a component that was created earlier is only
// enabled again.
void World::RunActivationHooks(Object& o) {
    // Components may be added by a creation hook; an index loop sees them too.
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        if (!c._awoken) {
            c._awoken = true;
            c.Awake();
            if (!o._activeInHierarchy)
                return;  // the hook deactivated or destroyed its object
        }
        if (c._enabled && !c._enableCalled) {
            EnableComponent(c);
            if (!o._activeInHierarchy)
                return;
        }
    }
    // Each child's flag is read when its turn comes, so one switched off by an earlier sibling's
    // hook is skipped.
    for (size_t i = 0; i < o._children.size(); ++i) {
        Object& child = *o._children[i];
        if (child._activeInHierarchy)
            RunActivationHooks(child);
        if (!o._activeInHierarchy)
            return;
    }
}

// The flag goes down before any hook runs; an activation of this same object still under way
// further up the call stack sees it and stops.
void World::Deactivate(Object& o) {
    HookScope hooks(*this);
    o._activeInHierarchy = false;
    RoutineScheduler& routines = _engine.Routines();
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        if (c._enableCalled)
            DisableComponent(c);
        // Done for disabled components as well, since their routines would otherwise outlive the
        // object's active time.
        routines.StopAllOf(&c);
    }
    for (size_t i = 0; i < o._children.size(); ++i)
        o._children[i]->RefreshActiveInHierarchy(false);
}

// Puts the component at the end of each frame list it is not idle for, queues its first start,
// then calls its hook. The flag is set first, so a nested activation does not enable it twice.
void World::EnableComponent(Component& c) {
    HookScope hooks(*this);
    c._enableCalled = true;
    // Outside a dispatch, close the holes once they outnumber the live entries, so switching
    // things off and on many times between two frames keeps the list bounded (amortised O(1)).
    if (_dispatchDepth == 0 && _needsCompact) {
        // Counts slots with their holes. With 10 listed entries the limit is 2 * 10 + 64 = 84
        // slots, so the lists are closed up once at least 74 of them are holes.
        size_t slots = 0;
        for (const auto& list : _hooked)
            slots += list.size();
        if (slots >= 2 * _hookedCount + 64)
            Compact();
    }
    // Each hook has one bit: hook 1 tests the bit of value 2. A hook already known to be idle is
    // not listed again.
    for (int hook = 0; hook < kFrameHooks; ++hook) {
        if (c._idleHooks & (1u << hook))
            continue;
        auto& list = _hooked[hook];
        c._hookIndex[hook] = int(list.size());
        list.push_back(&c);
        ++_hookedCount;
    }
    // Queued by id, because the component may be destroyed before the starts run. Disabling and
    // enabling it again before then queues it twice, which the start pass tolerates.
    if (!c._started)
        _pendingStart.push_back(c.RegistryId());
    c.OnEnable();
}

// Clearing the flag also cancels a queued start, as the start pass asks for it.
void World::DisableComponent(Component& c) {
    HookScope hooks(*this);
    c._enableCalled = false;
    // The holes are closed by the next dispatch, so switching off a whole character (or a
    // scene) costs one pass, not one per component.
    for (int hook = 0; hook < kFrameHooks; ++hook)
        Unlist(c, hook);
    c.OnDisable();
}

// On an inactive object nothing happens yet; the component is created when the object is
// activated.
void World::OnComponentAdded(Component& c) {
    if (!c._object->ActiveInHierarchy())
        return;
    HookScope hooks(*this);
    c._awoken = true;
    c.Awake();
    // Asked again because the creation hook may have switched the object off, or already enabled
    // the component.
    if (c._enabled && !c._enableCalled && c._object->ActiveInHierarchy())
        EnableComponent(c);
}

// Closes holes in place and keeps the order. From A, null, B, the entry B moves from slot 2 to
// slot 1, its stored index follows, and the list shrinks to 2. Must not run during a dispatch,
// whose loop relies on slots staying put.
void World::Compact() {
    if (!_needsCompact)
        return;
    for (int hook = 0; hook < kFrameHooks; ++hook) {
        auto& list = _hooked[hook];
        size_t out = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i])
                continue;
            list[out] = list[i];
            list[out]->_hookIndex[hook] = int(out);
            ++out;
        }
        list.resize(out);
    }
    _needsCompact = false;
}

// Blanks the slot and leaves the others where they are. The index of -1 makes a second call do
// nothing, so the count drops once per entry.
void World::Unlist(Component& c, int hook) {
    static_assert(kFrameHooks == Component::kFrameHooks);
    const int index = c._hookIndex[hook];
    if (index < 0)
        return;
    _hooked[hook][size_t(index)] = nullptr;
    c._hookIndex[hook] = -1;
    --_hookedCount;
    _needsCompact = true;
}

// Runs one frame hook over its list. Dispatches may nest, and only the outermost closes holes,
// before and after its pass.
template <class Fn>
void World::Dispatch(int hook, Fn&& fn) {
    HookScope hooks(*this);
    if (_dispatchDepth == 0)
        Compact();
    ++_dispatchDepth;
    auto& list = _hooked[hook];
    // Fixed before the loop, so a component enabled during the pass is first called in the next
    // one.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // An enabled component stays listed but is passed over until its start has run.
        if (!c || !c->_started)
            continue;
        // If the idle bit for this hook is set when the call returns, the component leaves this
        // list only and keeps its place in the others.
        fn(*c);
        // Still in its slot, it is still enabled and alive: a component switched off or
        // destroyed by its hook left the list, and the list only grows at its end.
        if (list[i] == c && (c->_idleHooks & (1u << hook)))
            Unlist(*c, hook);
    }
    if (--_dispatchDepth == 0)
        Compact();
}

// The size is read anew each round, so a component enabled by another's start is started in this
// same call. Entries that are gone, disabled or already started are dropped; a disabled one is
// queued again when it is next enabled.
void World::RunStarts() {
    HookScope hooks(*this);
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = Handle<Component>::FromId(_pendingStart[i]).Get();
        if (c && c->_enableCalled && !c->_started) {
            c->_started = true;
            c->Start();
        }
    }
    _pendingStart.clear();
}

void World::RunFixedUpdates() {
    Dispatch(Component::kFixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
}
void World::RunUpdates() {
    Dispatch(Component::kUpdateHook, [](Component& c) { c.Update(); });
}
void World::RunLateUpdates() {
    Dispatch(Component::kLateUpdateHook, [](Component& c) { c.LateUpdate(); });
}

// Only queues the request: the object stays active until its time comes. Asking twice is harmless,
// as the second handle reads empty once the object is gone.
void World::Destroy(Object* object, float delay) {
    if (!object || object->_destroyed)
        return;
    _pendingDestroy.push_back({Handle<Object>(object), _engine.GetTime().GameTime() + delay});
}

void World::RunDestroys() {
    const double now = _engine.GetTime().GameTime();
    size_t kept = 0;
    // Destroying runs hooks that may ask for more destroys; those wait for the next pass.
    const size_t count = _pendingDestroy.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, since a destroy hook may add to the queue and move its storage.
        PendingDestroy item = _pendingDestroy[i];
        // The small margin lets a time that rounding put just above the current one count as due.
        if (item._at <= now + 1e-9) {
            if (Object* o = item._object.Get())
                DestroyNow(*o);
        } else {
            // Requests not yet due slide to the front. The write position never passes the read
            // position, so nothing unread is overwritten.
            _pendingDestroy[kept++] = item;
        }
    }
    // Requests added during the pass follow the kept ones. With 3 at the start, 1 of them due and
    // 1 added, the new one moves from slot 3 to slot 2 and 3 remain.
    for (size_t i = count; i < _pendingDestroy.size(); ++i)
        _pendingDestroy[kept++] = _pendingDestroy[i];
    _pendingDestroy.resize(kept);
}

// Children get their destroy hooks before their parent. A component that was never created gets
// none, and the flag keeps the hook from running twice.
void World::DestroyTree(Object& o) {
    for (const auto& child : o._children)
        DestroyTree(*child);
    RoutineScheduler& routines = _engine.Routines();
    for (const auto& c : o._components) {
        if (c->_awoken && !c->_destroyed) {
            c->_destroyed = true;
            c->OnDestroy();
        }
        routines.StopAllOf(c.get());
    }
}

void World::DestroyImmediate(Object* object) {
    if (!object || object->_destroyed)
        return;
    if (_hookDepth > 0) {
        object->_destroyed = true;
        if (object->_live)
            object->RefreshActiveInHierarchy(false);
        // Queued directly, because Destroy ignores an object already marked destroyed. Its time is
        // now, so the next destroy pass takes it.
        _pendingDestroy.push_back({Handle<Object>(object), _engine.GetTime().GameTime()});
        return;
    }
    DestroyNow(*object);
}

// The order matters: switching off runs the disable hooks while the tree is whole, the destroy
// hooks follow, and only then is the tree taken from its owner. The scope makes an immediate
// destroy called from those hooks wait, so the tree is not freed while it is being walked.
void World::DestroyNow(Object& o) {
    Object* object = &o;
    HookScope hooks(*this);
    object->_destroyed = true;
    if (object->_live)
        object->RefreshActiveInHierarchy(false);
    DestroyTree(*object);
    std::unique_ptr<Object> owned;
    if (Object* parent = object->_parent) {
        owned = parent->Detach(object);
    } else {
        // Looked up after the hooks, which may have changed the list. If the object is not in it,
        // nothing is taken or freed.
        auto it = std::find_if(_roots.begin(), _roots.end(),
                               [object](const auto& r) { return r.get() == object; });
        if (it != _roots.end()) {
            owned = std::move(*it);
            _roots.erase(it);
        }
    }
    if (owned && !Recycle(owned))
        owned.reset();
}

void World::Clear(bool keepSurvivors) {
    // Handles, not pointers: a destroy hook may destroy another root.
    std::vector<Handle<Object>> doomed;
    for (const auto& root : _roots)
        if (!keepSurvivors || !root->_survivesSceneLoad)
            doomed.emplace_back(root.get());
    for (const Handle<Object>& o : doomed)
        if (Object* alive = o.Get())
            DestroyNow(*alive);
    // Objects already destroyed during hooks go now too, survivors or not.
    for (size_t i = 0; i < _pendingDestroy.size(); ++i)
        if (Object* o = _pendingDestroy[i]._object.Get(); o && o->_destroyed)
            DestroyNow(*o);
    _pendingDestroy.clear();
    // Emptied after the destroys above, since they may just have put copies here.
    _recycled.clear();
    if (!keepSurvivors) {
        _namedTemplates.clear();
        _templates.clear();
    }
}

Object* World::Find(std::string_view path) const {
    return Object::FindAmong(_roots, path);
}

namespace {
// Builds the objects and components but leaves the component fields for later: a field may refer
// to an object further on in the tree that has no copy yet. Children are attached to a parent that
// is not live, so no hooks run.
void CloneTree(World& world, const Object& source, std::unique_ptr<Object>& out,
               FieldCopyContext& ctx, std::vector<std::pair<const Component*, Component*>>& pairs) {
    out = world.CreateDetached(source.Name());
    Object& copy = *out;
    copy.SetTag(source.Tag());
    copy.SetActive(source.ActiveSelf());
    Transform& t = copy.GetTransform();
    const Transform& s = source.GetTransform();
    t.SetLocalPosition(s.LocalPosition());
    t.SetLocalRotation(s.LocalRotation());
    t.SetLocalScale(s.LocalScale());
    ctx.Add(source.RegistryId(), copy.RegistryId());
    for (const auto& c : source.Components()) {
        // The copy ends up one component short, so it will not match its template's layout and is
        // freed rather than kept.
        if (!c->Type()) {
            Log::Error("cannot copy a component of an unregistered type on '" + source.Path() +
                       "'");
            continue;
        }
        std::unique_ptr<Component> made = c->Type()->Create();
        made->SetEnabled(c->Enabled());
        // Its handle comes from the world as it is added, so it is mapped after.
        Component* added = copy.AddComponent(std::move(made));
        ctx.Add(c->RegistryId(), added->RegistryId());
        pairs.emplace_back(c.get(), added);
    }
    for (const auto& child : source.Children()) {
        std::unique_ptr<Object> childCopy;
        CloneTree(world, *child, childCopy, ctx, pairs);
        world.Attach(std::move(childCopy), &copy);
    }
}

// Laid out as its template: the same components, of the same types, on the same tree, none
// of it destroyed on its own. Only such a copy can be made new again in place.
bool SameLayout(const Object& copy, const Object& source, bool root) {
    // The top object is exempt from the destroyed test, as it has always been marked by the time
    // it is offered for reuse.
    if ((!root && copy.IsDestroyed()) || copy.Children().size() != source.Children().size() ||
        copy.Components().size() != source.Components().size())
        return false;
    for (size_t i = 0; i < copy.Components().size(); ++i) {
        const ComponentType* type = source.Components()[i]->Type();
        if (!type || !type->CanRenew() || copy.Components()[i]->Type() != type)
            return false;
    }
    for (size_t i = 0; i < copy.Children().size(); ++i)
        if (!SameLayout(*copy.Children()[i], *source.Children()[i], false))
            return false;
    return true;
}
}  // namespace

// Takes a kept copy if there is one; otherwise it clones the tree, seals the finished id map, and
// only then copies fields, so references forward and backward in the tree can both be remapped.
std::unique_ptr<Object> World::CopyDetached(const Object& source) {
    ++_copies;
    if (std::unique_ptr<Object> reused = Reuse(source))
        return reused;
    CopyScratch& scratch = *_copyScratch;
    scratch._context.Clear();
    scratch._pairs.clear();
    std::unique_ptr<Object> copy;
    CloneTree(*this, source, copy, scratch._context, scratch._pairs);
    scratch._context.Seal();
    for (auto& [from, to] : scratch._pairs)
        from->Type()->CopyFields(*from, *to, scratch._context);
    // Only the top object remembers its template, which is what recycling reads; a copy of an
    // ordinary object is never kept.
    if (source._isTemplate)
        copy->_madeFrom = source.RegistryId();
    return copy;
}

// On true the pointer has been moved from; on false the caller still owns the copy. Refused when
// the template is gone or the layout has changed.
bool World::Recycle(std::unique_ptr<Object>& copy) {
    const HandleRegistry::Id from = copy->_madeFrom;
    const Object* source = from._registry ? Handle<Object>::FromId(from).Get() : nullptr;
    if (!source || !source->_isTemplate || !SameLayout(*copy, *source, true))
        return false;
    size_t kept = 0;
    for (const Recycled& r : _recycled)
        kept += r._template == from ? 1 : 0;
    // With 16 copies of this template kept, a 17th is refused.
    if (kept >= kMaxRecycledPerTemplate)
        return false;
    // Every handle to the destroyed copy reads as empty from now on, as if it were freed.
    RetireTree(*copy);
    _recycled.push_back({from, std::move(copy)});
    return true;
}

// Blanks the ids of the whole tree. Renewal registers new ones, so an old handle does not come
// back to life when the memory is used again.
void World::RetireTree(Object& o) {
    HandleRegistry::Unregister(o._id);
    o._id = {};
    o._live = false;
    for (const auto& c : o._components) {
        HandleRegistry::Unregister(c->_id);
        c->_id = {};
    }
    for (const auto& child : o._children)
        RetireTree(*child);
}

// Walks the copy and its template side by side by index, which relies on the layout check made
// when the copy was kept. The scratch must have been cleared by the caller.
void World::RenewTree(Object& o, const Object& s) {
    CopyScratch& scratch = *_copyScratch;
    o._id = _handles.Register(&o);
    o._name = s._name;
    o._tag = s._tag;
    o._activeSelf = s._activeSelf;
    // Has to be down, because activation skips children that already read as active.
    o._activeInHierarchy = false;
    o._destroyed = false;
    o._survivesSceneLoad = false;
    o._madeFrom = {};
    Transform& t = o.GetTransform();
    t.SetLocalPosition(s.GetTransform().LocalPosition());
    t.SetLocalRotation(s.GetTransform().LocalRotation());
    t.SetLocalScale(s.GetTransform().LocalScale());
    scratch._context.Add(s._id, o._id);
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        const Component& from = *s._components[i];
        const ComponentType* type = from._type;
        // Comes before the assignments below, as renewing constructs the component again and would
        // wipe them.
        type->Renew(c);
        c._object = &o;
        c._type = type;
        c._enabled = from._enabled;
        c._id = _handles.Register(&c);
        scratch._context.Add(from._id, c._id);
        scratch._pairs.emplace_back(&from, &c);
    }
    for (size_t i = 0; i < o._children.size(); ++i)
        RenewTree(*o._children[i], *s._children[i]);
}

// Removes the entry by moving the last one into its place: taking B from A, B, C leaves A, C. The
// order of kept copies carries no meaning.
std::unique_ptr<Object> World::Reuse(const Object& source) {
    if (!source._isTemplate)
        return nullptr;
    const HandleRegistry::Id from = source.RegistryId();
    auto it = std::find_if(_recycled.rbegin(), _recycled.rend(),
                           [&](const Recycled& r) { return r._template == from; });
    if (it == _recycled.rend())
        return nullptr;
    std::unique_ptr<Object> copy = std::move(it->_copy);
    *it = std::move(_recycled.back());
    _recycled.pop_back();
    CopyScratch& scratch = *_copyScratch;
    scratch._context.Clear();
    scratch._pairs.clear();
    RenewTree(*copy, source);
    scratch._context.Seal();
    for (auto& [original, to] : scratch._pairs)
        original->Type()->CopyFields(*original, *to, scratch._context);
    // Set after the renewal, which blanks it, so this copy can be kept again when destroyed.
    copy->_madeFrom = from;
    ++_reused;
    return copy;
}

// Under a detached parent the references are left alone, as the tree is not in the scene yet.
Object* World::PlaceCopy(std::unique_ptr<Object> copy, Object* parent) {
    if (!parent || parent->_live) {
        copy->_parent = parent;  // a sibling's reference is found beside it
        const RefScope scope{[this](std::string_view path) { return Find(path); }};
        // A failed reference is logged and the copy still goes into the scene.
        try {
            ResolveSceneRefs(*copy, scope);
        } catch (const ContentError& e) {
            Log::Error("a copy of '" + copy->Name() + "' made in play: " + e.what());
        }
    }
    return Attach(std::move(copy), parent);
}

Object* World::Instantiate(const Object& source, Object* parent) {
    return PlaceCopy(CopyDetached(source), parent);
}

// Position and rotation are in world space. Under an unrotated, unscaled parent at (10, 0, 0), the
// position (12, 0, 0) becomes the local (2, 0, 0). They are set before the copy is placed, so its
// creation hooks already see them; the scale stays that of the source.
Object* World::Instantiate(const Object& source, const Vec3& position, const Quat& rotation,
                           Object* parent) {
    std::unique_ptr<Object> copy = CopyDetached(source);
    Transform& t = copy->GetTransform();
    if (parent) {
        t.SetLocalPosition(parent->GetTransform().InverseTransformPoint(position));
        t.SetLocalRotation(glm::inverse(parent->GetTransform().Rotation()) * rotation);
    } else {
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
    }
    return PlaceCopy(std::move(copy), parent);
}

}  // namespace hh
