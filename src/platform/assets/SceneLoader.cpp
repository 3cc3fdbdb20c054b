/*
 * Turns JSON scenes and prefabs into object trees, built detached and handed to the world only
 * after the last check has passed. LoadScene feeds file text through LoadSceneText to BuildScene,
 * while FindPrefab builds one prefab and keeps it as a template of the world. Both drive Builder,
 * which calls FindPrefab again for a placed prefab, so loads nest and share the list behind
 * Loading(). Errors travel up as ContentError, gain the object path on the way, and end as a log
 * line with a false or null result. Building, RunDeferred and ResolveSceneRefs must run in that
 * order.
 */
#include "platform/assets/SceneLoader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/assets/Paths.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/FieldContext.h"
#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hh {

namespace {

using json = nlohmann::json;

// Prefabs being read (in any world), to refuse a prefab that holds itself; empty between loads.
std::vector<std::string>& Loading() {
    // One list serves nested FindPrefab calls, which is how an inner call sees the names its
    // callers are still reading.
    static std::vector<std::string> loading;
    return loading;
}

// False with one error line naming the file and what is wrong with it.
bool ReadContentFile(const std::string& path, size_t cap, const char* kind, std::string& text) {
    std::string reason;
    if (ReadRegularFile(path, cap, text, reason))
        return true;
    // A missing file gets its own wording; other reasons, such as a file over the cap, are passed
    // on as the reader gave them.
    if (reason == "not found")
        Log::Error(path + ": " + kind + " file not found");
    else
        Log::Error(path + ": " + kind + " file cannot be read: " + reason);
    return false;
}

// The "sceneOverrides" of each prefab this engine has read, by prefab name, beside the template
// they belong to: applied to every copy placed in a scene, where their references resolve.
struct PrefabSceneOverrides {
    // The handle records which template the overrides were read with. The map is per engine but
    // templates are per world, so the name alone does not prove that the two belong together.
    struct Entry {
        Handle<Object> _template;
        json _overrides;
    };
    std::unordered_map<std::string, Entry> _byPrefab;
};

// Gives null when the prefab has no scene overrides, and also when the record was made for a
// different template of the same name. The pointer leads into the engine's map, so it must not be
// held across a prefab load, which may replace or erase the entry.
const json* SceneOverridesOf(World& world, const std::string& prefab, const Object& source) {
    auto& byPrefab = EngineLocal<PrefabSceneOverrides>(world.GetEngine())._byPrefab;
    const auto found = byPrefab.find(prefab);
    if (found == byPrefab.end() || found->second._template.Get() != &source)
        return nullptr;
    return &found->second._overrides;
}

// The message is an ordinary argument, so it is built even when the check holds. It must not use
// the value being tested, such as a pointer that may be null.
void Expect(bool ok, const std::string& what) {
    if (!ok)
        throw ContentError(what);
}

// Builds the object path shown in errors: parent "Player" and name "Gun" give "Player/Gun", and an
// empty parent gives just the name.
std::string JoinPath(const std::string& parent, const std::string& name) {
    // Paths appear in messages only; a name of a megabyte or with control bytes stays short.
    const std::string quoted = Log::Quote(name);
    return parent.empty() ? quoted : parent + "/" + quoted;
}

// Builds one entry and its subtree, calling itself for children. It throws ContentError on the
// first problem, and the partly built tree then goes away with its unique_ptr. Field reads share
// the caller's context, so references can wait until the caller has all its objects.
class Builder {
public:
    // `inScene`: building a scene's objects, whose references reach the whole scene (not only
    // a prefab's own objects).
    Builder(World& world, FieldReadContext& ctx, bool inScene)
        : _world(world), _ctx(ctx), _inScene(inScene) {}

    // Makes the object from a prefab or from components, then applies the common members, then
    // attaches the children. That order lets an entry's tag, active state and transform replace
    // what a placed prefab's copy brought along.
    std::unique_ptr<Object> Entry(const json& e, const std::string& parentPath) {
        // A root entry has no parent path, so the message names the "objects" array instead.
        Expect(e.is_object(), (parentPath.empty() ? std::string("objects") : parentPath) +
                                  ": an object entry must be a JSON object");
        // The fallback name is used for a new object and in error paths. A placed prefab without
        // "name" keeps its template's name, though messages about it still say "Object".
        std::string name = "Object";
        if (e.contains("name")) {
            Expect(e["name"].is_string(), parentPath + ": \"name\" must be a string");
            name = e["name"].get<std::string>();
        }
        std::unique_ptr<Object> object;
        const std::string path = JoinPath(parentPath, name);
        try {
            if (e.contains("prefab")) {
                object = Placed(e, name, path);
            } else {
                // Detached, so a failure further down leaves the world as it was.
                object = _world.CreateDetached(name);
                Components(*object, e, path);
            }
            Common(*object, e);
            if (e.contains("children")) {
                Expect(e["children"].is_array(), "\"children\" must be an array");
                for (const json& child : e["children"]) {
                    std::unique_ptr<Object> c = Entry(child, path);
                    // The parent is itself still detached here; the whole branch enters the world
                    // with its root.
                    _world.Attach(std::move(c), object.get());
                }
            }
        } catch (const ContentError& err) {
            // Each level of nesting catches the error in turn. If "Gun" under "Player" fails, the
            // inner level makes "Player/Gun: ...", and the outer one sees that it begins with
            // "Player" and passes it on unchanged.
            const std::string msg = err.what();
            // Nested entries already carry their path.
            if (msg.rfind(path, 0) == 0)
                throw;
            throw ContentError(path + ": " + msg);
        }
        return object;
    }

private:
    // Members that are absent leave the object's present value alone, which is what lets a
    // placement change only the position, say, and keep the prefab's rotation and scale.
    void Common(Object& o, const json& e) {
        // Plain vectors and rotations are read with a context of their own, so the shared one
        // keeps its state.
        FieldReadContext local;
        if (e.contains("tag")) {
            Expect(e["tag"].is_string(), "\"tag\" must be a string");
            o.SetTag(e["tag"].get<std::string>());
        }
        if (e.contains("active")) {
            Expect(e["active"].is_boolean(), "\"active\" must be true or false");
            o.SetActive(e["active"].get<bool>());
        }
        Transform& t = o.GetTransform();
        if (e.contains("position")) {
            Vec3 p;
            FieldTraits<Vec3>::Read(e["position"], p, local);
            t.SetLocalPosition(p);
        }
        if (e.contains("rotation")) {
            Quat q;
            FieldTraits<Quat>::Read(e["rotation"], q, local);
            t.SetLocalRotation(q);
        }
        if (e.contains("scale")) {
            Vec3 s;
            FieldTraits<Vec3>::Read(e["scale"], s, local);
            t.SetLocalScale(s);
        }
        // A misspelt member such as "postion" is an error rather than silently ignored. A new
        // entry member must be added to this list as well as read somewhere.
        for (auto it = e.begin(); it != e.end(); ++it) {
            static const char* known[] = {"name",     "tag",      "active",     "position",
                                          "rotation", "scale",    "components", "children",
                                          "prefab",   "overrides"};
            bool ok = false;
            for (const char* k : known)
                ok = ok || it.key() == k;
            Expect(ok, "unknown entry member \"" + Log::Quote(it.key()) + "\"");
        }
    }

    // Adds components in array order. An entry without "components" is valid and gives an object
    // with none from the file.
    void Components(Object& o, const json& e, const std::string& path) {
        if (!e.contains("components"))
            return;
        Expect(e["components"].is_array(), "\"components\" must be an array");
        for (const json& c : e["components"]) {
            Expect(c.is_object() && c.contains("type") && c["type"].is_string(),
                   "a component needs a \"type\" name");
            const std::string typeName = c["type"].get<std::string>();
            const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
            Expect(type != nullptr, "unknown component type '" + Log::Quote(typeName) + "'");
            std::unique_ptr<Component> made = type->Create();
            // The reference is taken before ownership moves to the object, because `made` is empty
            // after the next line.
            Component& component = *made;
            o.AddComponent(std::move(made));
            // nlohmann::json keeps object members sorted by key, so fields are read in
            // alphabetical order, not in the order written in the file. A field's reader must not
            // count on another field having been read first.
            for (auto it = c.begin(); it != c.end(); ++it) {
                if (it.key() == "type")
                    continue;
                if (it.key() == "enabled") {
                    Expect(it->is_boolean(), typeName + ": \"enabled\" must be true or false");
                    component.SetEnabled(it->get<bool>());
                    continue;
                }
                ReadField(component, *type, it.key(), *it, path);
            }
        }
    }

    // `origin` says where a field written outside this file comes from.
    void ReadField(Component& component, const ComponentType& type, const std::string& field,
                   const json& value, const std::string& path, const std::string& origin = {}) {
        // Looks the field up in the type's table and lets that entry convert the JSON value into
        // the component.
        const FieldInfo* info = type.FindField(field);
        Expect(info != nullptr, type.Name() + ": unknown field '" + Log::Quote(field) + "'");
        // Set before the read so that the context carries the full place, including the override's
        // origin, while the field is being read.
        _ctx._location = path + ": " + type.Name() + ": field '" + field + "'" + origin;
        try {
            info->_read(component, value, _ctx);
        } catch (const ContentError& e) {
            // Only the type name is added here; the enclosing Entry puts the object path in front.
            throw ContentError(type.Name() + ": " + e.what());
        }
    }

    // Copies the prefab's template, then applies the prefab's scene overrides and after them the
    // placement's own. The later write wins: if both set the same field, the placement's value
    // stays.
    std::unique_ptr<Object> Placed(const json& e, const std::string& name,
                                   const std::string& path) {
        Expect(e["prefab"].is_string(), "\"prefab\" must be a prefab name");
        const std::string prefab = e["prefab"].get<std::string>();
        // May read the prefab file now and recurse into further prefabs. A failure is logged there
        // with its cause, and the check below then fails the entry that asked for it too.
        Object* source = SceneLoader::FindPrefab(_world, prefab);
        Expect(source != nullptr, "prefab '" + Log::Quote(prefab) + "' could not be read");
        // The template itself is not changed; overrides go to this copy only.
        std::unique_ptr<Object> copy = _world.CopyDetached(*source);
        if (e.contains("name"))
            copy->SetName(name);
        // Components are refused because Entry does not call Components for a placed prefab, so
        // they would otherwise be dropped without a word.
        Expect(!e.contains("components"),
               "a placed prefab takes \"overrides\", not \"components\"");
        // The prefab's own wiring into the scene first, so a placement can still change it.
        if (const json* wiring = SceneOverridesOf(_world, prefab, *source)) {
            // While a prefab is being built there is no scene to resolve these references against,
            // so placing such a prefab inside another one, or basing one on it, is an error.
            Expect(_inScene, "prefab '" + Log::Quote(prefab) +
                                 "' has \"sceneOverrides\" and can only be placed in a scene");
            ApplyOverrides(*copy, *wiring, prefab, path,
                           " (a scene override of prefab '" + Log::Quote(prefab) + "')");
        }
        if (e.contains("overrides"))
            ApplyOverrides(*copy, e["overrides"], prefab, path, {});
        return copy;
    }

    // Applies overrides in array order, so a later one may target an object that an earlier one
    // added, and may write again a field already set.
    void ApplyOverrides(Object& copy, const json& overrides, const std::string& prefab,
                        const std::string& path, const std::string& origin) {
        Expect(overrides.is_array(), "\"overrides\" must be an array");
        for (const json& ov : overrides) {
            Expect(ov.is_object(), "an override must be a JSON object");
            const std::string at = ov.value("path", std::string());
            Object* target = copy.Find(at);
            Expect(target != nullptr, "override path '" + Log::Quote(at) + "' is not in prefab '" +
                                          Log::Quote(prefab) + "'");
            // Extra objects inside the copy (a weapon hand on one character's rig), so the
            // prefab is not copied whole for one added branch.
            if (ov.contains("children")) {
                // The new branch is built like any other entry and may itself place prefabs. An
                // override with only "children" ends here; one that also has "type" goes on to
                // change a component of the same target.
                Expect(ov["children"].is_array(), "override \"children\" must be an array");
                for (const json& child : ov["children"])
                    _world.Attach(Entry(child, JoinPath(path, at)), target);
                if (!ov.contains("type"))
                    continue;
            }
            Expect(ov.contains("type") && ov["type"].is_string(), "an override needs a \"type\"");
            const std::string typeName = ov["type"].get<std::string>();
            const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
            Expect(type != nullptr, "unknown component type '" + Log::Quote(typeName) + "'");
            // The loop does not stop at the first match, so with two components of the same type
            // on the object the last one is changed.
            Component* component = nullptr;
            for (const auto& c : target->Components())
                if (c->Type() == type)
                    component = c.get();
            Expect(component != nullptr, "object '" + JoinPath(path, at) + "' has no " + typeName);
            if (ov.contains("enabled")) {
                Expect(ov["enabled"].is_boolean(), "\"enabled\" must be true or false");
                component->SetEnabled(ov["enabled"].get<bool>());
            }
            // An override may only switch a component on or off, so "fields" is optional.
            if (!ov.contains("fields"))
                continue;
            Expect(ov["fields"].is_object(), "override \"fields\" must be a JSON object");
            for (auto it = ov["fields"].begin(); it != ov["fields"].end(); ++it)
                ReadField(*component, *type, it.key(), *it, JoinPath(path, at), origin);
        }
    }

    // Both references belong to the caller and must outlive the builder.
    World& _world;
    FieldReadContext& _ctx;
    bool _inScene;
};

// A prefab's scene overrides name objects and components of the prefab; that much is checked
// when the prefab is read, so the error names the prefab's file. Their fields are read where
// the prefab is placed, against that scene.
void CheckSceneOverrides(Object& root, const json& wiring) {
    // Throws on the first override that does not fit the finished prefab. The field names are
    // checked against the type's table but their values are not read.
    Expect(wiring.is_array(), "\"sceneOverrides\" must be an array");
    for (const json& ov : wiring) {
        Expect(ov.is_object(), "sceneOverrides: an override must be a JSON object");
        const std::string at = ov.value("path", std::string());
        Object* target = root.Find(at);
        Expect(target != nullptr,
               "sceneOverrides: path '" + Log::Quote(at) + "' is not in the prefab");
        // Keeps the set of objects in a copy the same wherever it is placed; only component
        // settings depend on the scene.
        Expect(!ov.contains("children"), "sceneOverrides: add children in the prefab itself");
        Expect(ov.contains("type") && ov["type"].is_string(),
               "sceneOverrides: an override needs a \"type\"");
        const std::string typeName = ov["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
        Expect(type != nullptr,
               "sceneOverrides: unknown component type '" + Log::Quote(typeName) + "'");
        bool found = false;
        for (const auto& c : target->Components())
            found = found || c->Type() == type;
        Expect(found, "sceneOverrides: object '" + Log::Quote(at) + "' has no " + typeName);
        if (ov.contains("fields")) {
            Expect(ov["fields"].is_object(), "sceneOverrides: \"fields\" must be a JSON object");
            for (auto it = ov["fields"].begin(); it != ov["fields"].end(); ++it)
                Expect(type->FindField(it.key()) != nullptr, "sceneOverrides: " + typeName +
                                                                 ": unknown field '" +
                                                                 Log::Quote(it.key()) + "'");
        }
    }
}

// Checks the raw text for NUL bytes and for depth before the parser sees it, and turns parser
// exceptions into ContentError. Its messages start with the label, which callers rely on when they
// log them.
json Parse(const std::string& text, const std::string& label) {
    if (const size_t nul = FindNulByte(text); nul != std::string::npos)
        throw ContentError(label + ": not valid JSON: a NUL byte at offset " + std::to_string(nul));
    // Our content is small and flat; refuse absurd nesting rather than recurse without bound.
    int depth = 0, maxDepth = 0;
    // Brackets inside strings do not count as nesting, so quotes and backslash escapes have to be
    // followed. In {"a": "[\"["} the depth stays at 1.
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (ch == '\\')
                escaped = true;
            else if (ch == '"')
                inString = false;
            continue;
        }
        if (ch == '"')
            inString = true;
        else if (ch == '{' || ch == '[')
            maxDepth = std::max(maxDepth, ++depth);
        else if (ch == '}' || ch == ']')
            --depth;
    }
    // The outermost bracket counts as level 1, so 256 levels pass and 257 are refused.
    if (maxDepth > 256)
        throw ContentError(label + ": nested more than 256 levels deep");
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        throw ContentError(label + ": not valid JSON: " + e.what());
    }
}

// All or nothing: the new roots stay in the local list until the end, and on an error they are
// destroyed with it.
bool BuildScene(Engine& engine, const json& doc, const std::string& label) {
    World& world = engine.GetWorld();
    std::vector<std::unique_ptr<Object>> roots;
    try {
        Expect(doc.is_object() && doc.contains("objects") && doc["objects"].is_array(),
               "a scene must be an object with an \"objects\" array");
        FieldReadContext ctx;
        // This context is shared by all entries of the scene, so references can cross from one
        // root to another.
        ctx._world = &world;
        ctx._assetsDir = Paths::AssetsDir();
        ctx._findPrefab = [&world](const std::string& n) {
            return SceneLoader::FindPrefab(world, n);
        };
        // New objects are searched before those already in the world, so a name found in both
        // means the one from this file. The lambda holds `roots` by reference and sees each root
        // as it is added.
        ctx._findObject = [&roots, &world](const std::string& path) -> Object* {
            if (Object* o = Object::FindAmong(roots, path))
                return o;
            return world.Find(path);  // objects kept from the previous scene
        };
        Builder builder(world, ctx, true);
        for (const json& e : doc["objects"])
            roots.push_back(builder.Entry(e, ""));
        // By now the list holds all roots, so work put off during reading can reach an object that
        // stands later in the file.
        ctx.RunDeferred();
        // References inside the copies of prefabs are resolved with the same lookup, which gives
        // them the scene's objects too.
        const RefScope scope{
            [&ctx](std::string_view p) { return ctx._findObject(std::string(p)); }};
        for (const auto& root : roots)
            ResolveSceneRefs(*root, scope);
    } catch (const ContentError& e) {
        Log::Error(label + ": " + e.what());
        return false;
    }
    // The first change to the world's own objects, placed after everything that throws
    // ContentError.
    world.AttachAll(roots);
    return true;
}

}  // namespace

// Parse puts the label in its message, so it is logged as it is; BuildScene logs its own errors
// and returns false.
bool SceneLoader::LoadSceneText(Engine& engine, const std::string& text, const std::string& label) {
    try {
        return BuildScene(engine, Parse(text, label), label);
    } catch (const ContentError& e) {
        Log::Error(e.what());
        return false;
    }
}

bool SceneLoader::LoadScene(Engine& engine, const std::string& name) {
    std::string path;
    // The name becomes part of a path, so it is checked before any file is touched.
    if (!Paths::AssetPath("scenes", name, ".json", path)) {
        Log::Error("scene name '" + Log::Quote(name) + "' is not a plain name");
        return false;
    }
    std::string text;
    if (!ReadContentFile(path, file_caps::kScene, "scene", text))
        return false;
    // The path serves as the label, so content errors name the file.
    const bool ok = LoadSceneText(engine, text, path);
    if (ok)
        Log::Info("scene '" + name + "' loaded from " + path);
    return ok;
}

// Returns the world's template if it has one; otherwise it reads, builds, checks and stores it. A
// failure is not remembered, so the next request for that name reads the file again.
Object* SceneLoader::FindPrefab(World& world, const std::string& name) {
    // Each world keeps its own templates: a name never finds another world's copy.
    if (Object* t = world.FindTemplate(name))
        return t;
    std::string path;
    if (!Paths::AssetPath("prefabs", name, ".json", path)) {
        Log::Error("prefab name '" + Log::Quote(name) + "' is not a plain name");
        return nullptr;
    }
    // A prefab placed inside itself, or based on itself through other prefabs, would be read
    // without end: the chain of prefabs being read shows the loop.
    for (const std::string& loading : Loading())
        if (loading == name) {
            // The chain starts at the repeated name, not at the first prefab being read. With C, A
            // and B in the list and A asked for again, it reads "A > B > A".
            std::string chain;
            for (auto it = std::find(Loading().begin(), Loading().end(), name);
                 it != Loading().end(); ++it)
                chain += *it + " > ";
            Log::Error(path + ": prefab '" + name + "' contains itself (" + chain + name + ")");
            return nullptr;
        }
    std::string text;
    if (!ReadContentFile(path, file_caps::kPrefab, "prefab", text))
        return nullptr;
    // Added only once the early returns are past, so that each push is matched by the one pop
    // below.
    Loading().push_back(name);
    // The destructor takes the name off on success and on failure alike. A name left behind would
    // make later loads of that prefab look like a loop.
    struct PopOnExit {
        ~PopOnExit() { Loading().pop_back(); }
    } pop;
    try {
        const json doc = Parse(text, path);
        Expect(doc.is_object() && doc.contains("root"),
               "a prefab must be an object with a \"root\"");
        FieldReadContext ctx;
        ctx._world = &world;
        ctx._assetsDir = Paths::AssetsDir();
        std::unique_ptr<Object> root;
        ctx._findPrefab = [&world](const std::string& n) {
            return SceneLoader::FindPrefab(world, n);
        };
        // Looks only inside this prefab. `root` is null until Entry returns, so nothing can be
        // found while the tree is still being built.
        ctx._findObject = [&root](const std::string& p) -> Object* {
            if (!root)
                return nullptr;
            if (p.empty() || p == ".")
                return root.get();
            return root->Find(p);
        };
        Builder builder(world, ctx, false);
        root = builder.Entry(doc["root"], "");
        ctx.RunDeferred();
        // An empty scope, since a template has no scene around it; the copies placed in a scene
        // get their scope in BuildScene.
        ResolveSceneRefs(*root, RefScope{});
        // A missing member and an explicit null both give null here and mean no scene overrides.
        json wiring = doc.value("sceneOverrides", json());
        if (!wiring.is_null())
            CheckSceneOverrides(*root, wiring);
        // Stored only after all checks, so a prefab with an error does not become a template.
        // Ownership passes to the world, and `root` must not be used from here on.
        Object* kept = world.AddTemplate(std::move(root), name);
        auto& byPrefab = EngineLocal<PrefabSceneOverrides>(world.GetEngine())._byPrefab;
        // The record may be left from a template of the same name in another world, so a prefab
        // without overrides clears it.
        if (wiring.is_null())
            byPrefab.erase(name);
        else
            byPrefab[name] = {Handle<Object>(kept), std::move(wiring)};
        return kept;
    } catch (const ContentError& e) {
        // Errors from Builder and the checks start with an object path or plain text and get the
        // file's path put in front.
        const std::string message = e.what();
        // A parse error already starts with the file's name.
        Log::Error(message.rfind(path + ": ", 0) == 0 ? message : path + ": " + message);
        return nullptr;
    }
}

// The engine receives a plain forwarding function, so it can load scenes by name without depending
// on this class.
void SceneLoader::Install(Engine& engine) {
    engine.SetSceneLoader([](Engine& e, const std::string& name) { return LoadScene(e, name); });
}

}  // namespace hh
