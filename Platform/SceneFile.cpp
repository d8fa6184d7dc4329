/*
 * Builds live objects from parsed definitions in two passes. Build creates a tree depth first,
 * setting fields as it goes and queuing references in deferred; its callers run the queue once the
 * whole scene or prefab exists, so a reference can name an object built later. An error thrown
 * during the first pass skips the second, and roots already adopted stay in the scene.
 */
#include "Platform/SceneFile.h"

#include <functional>

#include "Platform/Component.h"
#include "Platform/ComponentFields.h"
#include "Platform/GameObject.h"
#include "Platform/Scene.h"
#include "Platform/World.h"

namespace tf {
using nlohmann::json;

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& problem) { throw SceneError(where + ": " + problem); }

// Builds one object tree. References are queued in `deferred`; the caller runs them.
std::unique_ptr<GameObject> Build(HierarchyKey key, World& world, Scene* scene, const ObjectDef& def,
                                  const std::string& file, const std::string& parentPath,
                                  std::vector<std::function<void()>>& deferred, GameObject*& rootForRelative) {
    auto obj = std::make_unique<GameObject>(world, def.name);
    obj->SetTag(def.tag);
    obj->SetActiveSelfFlag(key, def.active);
    obj->SetLocalPosition(def.position);
    obj->SetLocalScale(def.scale);
    obj->SetLocalRotation(def.rotation);
    // Set by the outermost call and shared down the recursion, so the whole tree sees the same
    // root.
    if (!rootForRelative) rootForRelative = obj.get();
    const std::string path = parentPath + "/" + def.name;
    for (const ComponentDef& cd : def.components) {
        const ComponentType* type = world.registry().Find(cd.type);
        if (!type) Fail(file + ": " + path, "unknown component type \"" + cd.type + "\"");
        Component& c = obj->AddComponentPtr(type->create());
        // nlohmann::json keeps object keys sorted, so fields are set in alphabetical order, not in
        // file order.
        for (auto it = cd.fields.begin(); it != cd.fields.end(); ++it) {
            const std::string where = file + ": " + path + ": " + cd.type + "." + it.key();
            const ComponentType::Field* field = type->FindField(it.key());
            if (!field) Fail(where, "unknown field");
            // ctx and where die at the end of this pass, so a queued reference must copy what it
            // needs from them. Only a build without a scene gets a root for relative references.
            FieldContext ctx{world, scene, *obj, where, deferred, scene ? nullptr : rootForRelative};
            field->set(c, it.value(), ctx);
        }
    }
    for (const ObjectDef& child : def.children)
        obj->AdoptChild(key, Build(key, world, scene, child, file, path, deferred, rootForRelative));
    return obj;
}

}  // namespace

void BuildScene(World& world, Scene& scene, const SceneDef& def) {
    std::vector<std::function<void()>> deferred;
    for (const ObjectDef& o : def.objects) {
        GameObject* first = nullptr;
        scene.AdoptRoot(HierarchyKey{}, Build(HierarchyKey{}, world, &scene, o, def.file, "", deferred, first));
    }
    // A resolver must not queue another: growing deferred would invalidate this loop.
    for (auto& resolve : deferred) resolve();
}

std::unique_ptr<GameObject> BuildObject(World& world, const ObjectDef& def, const std::string& file) {
    std::vector<std::function<void()>> deferred;
    GameObject* first = nullptr;
    auto obj = Build(HierarchyKey{}, world, nullptr, def, file, "", deferred, first);
    for (auto& resolve : deferred) resolve();
    return obj;
}

}  // namespace tf
