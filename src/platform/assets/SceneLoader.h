#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"

namespace hh {

class Engine;
class Object;
class World;
class FieldReadContext;

// Reads scene files (assets/scenes/NAME.json) and prefab files (assets/prefabs/NAME.json).
//
// A scene is {"objects": [entry, ...]}; an entry is
//   {"name", "tag", "active", "position", "rotation" (Euler degrees), "scale",
//    "components": [{"type": "TypeName", "enabled": true, "<field>": value, ...}],
//    "children": [entry, ...]}
// or a placed prefab {"prefab": "Name", "name", "active", "position", "rotation", "scale",
//    "overrides": [{"path": "Child/Path", "type": "TypeName", "fields": {...}}],
//    "children": [entry, ...]}.
// A prefab file is {"root": entry}; its references are paths from its root ("" is the root).
// Its root may itself place another prefab, which it is then based on: the base's objects with
// the root's overrides and added children. A prefab holding or based on itself is an error.
// A prefab file may add "sceneOverrides": [override, ...], applied to every copy placed in a
// scene before the placement's own overrides, with references read from that scene's top level
// (the map HUD's buttons bound to the scene's game manager); such a prefab is placed only in a
// scene, never inside another prefab.
// Any error names the file and the object path; the scene is then not loaded at all.
class SceneLoader {
public:
    // Builds the scene's objects into the engine's world. False (with one error line) when the
    // file is missing or wrong; nothing of it is then in the world.
    static bool LoadScene(Engine& engine, const std::string& name);
    // The template of a prefab, read once per world and kept by it; null (with an error line)
    // when it fails.
    static Object* FindPrefab(World& world, const std::string& name);
    // Reads a scene from text (tests); `fileLabel` names it in messages.
    static bool LoadSceneText(Engine& engine, const std::string& text,
                              const std::string& fileLabel);

    // Installs LoadScene as the engine's scene loader.
    static void Install(Engine& engine);
};

}  // namespace hh
