#pragma once
// Scene files and prefabs: JSON read into plain definition structs, then built into objects.
// The format is described in Assets/Scenes/README.md.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Platform/Math.h"

namespace tf {

class GameObject;
class Scene;
class World;

struct ComponentDef {
    std::string type;
    nlohmann::json fields = nlohmann::json::object();
};

struct ObjectDef {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vector3 position{};
    Vector3 scale{1, 1, 1};
    float rotation = 0;
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
};

struct SceneDef {
    std::string file;  ///< where it was read from, for messages
    std::vector<ObjectDef> objects;
};

/// Reads a scene file's text. Throws SceneError naming `file` and the object path; JSON is
/// read as every data file's is (DataJson.h: nesting limit, no key written twice).
SceneDef ParseSceneText(const std::string& text, const std::string& file);
/// Reads the scene file at `path` (a regular file within the scene file size limit) and
/// parses it. Throws SceneError naming the file and why it cannot be used.
SceneDef ReadSceneFile(const std::string& path);
/// Reads one object definition (a prefab file's text).
ObjectDef ParsePrefabText(const std::string& text, const std::string& file);

/// Creates the objects of `def` as roots of `scene`, inactive in the world until the caller
/// activates the scene. Field values and references are applied before any hook runs.
void BuildScene(World& world, Scene& scene, const SceneDef& def);
/// Creates one object tree (not yet attached); references resolve inside it or in loaded scenes.
std::unique_ptr<GameObject> BuildObject(World& world, const ObjectDef& def, const std::string& file);

}  // namespace tf
