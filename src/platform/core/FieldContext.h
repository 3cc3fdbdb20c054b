#pragma once

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/HandleRegistry.h"

namespace hh {

class Object;
class Component;
class World;

// A content error: names what is wrong; the loader adds the file and the object path.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Given to field readers while a scene or prefab file is read. References are resolved after
// the whole tree exists, so a field may point at an object that comes later in the file.
class FieldReadContext {
public:
    using Resolver = std::function<void()>;
    // Runs once the tree is complete; it throws ContentError for a missing target, which is
    // reported at the place that was being read when it was deferred.
    void Defer(Resolver resolver) { _deferred.push_back({_location, std::move(resolver)}); }
    void RunDeferred() {
        for (auto& [location, resolve] : _deferred) {
            try {
                resolve();
            } catch (const ContentError& e) {
                throw ContentError(location + ": " + e.what());
            }
        }
        _deferred.clear();
    }
    // Where the loader is reading ("Player Root/Player: PlayerControllerScript: field '_speed'").
    std::string _location;

    // Set by the loader.
    World* _world = nullptr;
    std::string _assetsDir;                                  // for asset references by name
    std::function<Object*(const std::string&)> _findPrefab;  // template by prefab name
    std::function<Object*(const std::string&)> _findObject;  // by path in this file

private:
    std::vector<std::pair<std::string, Resolver>> _deferred;
};

// Given to field copiers while a template is copied: where each source object and component
// went, so references inside the copy point into the copy. Filled while the copy is laid out,
// then sealed (sorted) before the fields are copied; kept room is reused by the next copy.
class FieldCopyContext {
public:
    void Add(HandleRegistry::Id source, HandleRegistry::Id copy) {
        _remap.push_back({source.Key(), copy});
    }
    void Seal() {
        std::sort(_remap.begin(), _remap.end(),
                  [](const Entry& a, const Entry& b) { return a._key < b._key; });
    }
    void Clear() { _remap.clear(); }
    HandleRegistry::Id Map(HandleRegistry::Id source) const {
        const uint64_t key = source.Key();
        auto it = std::lower_bound(_remap.begin(), _remap.end(), key,
                                   [](const Entry& e, uint64_t k) { return e._key < k; });
        return it == _remap.end() || it->_key != key ? source : it->_copy;
    }

private:
    struct Entry {
        uint64_t _key;
        HandleRegistry::Id _copy;
    };
    std::vector<Entry> _remap;  // source id key -> copy id
};

}  // namespace hh
