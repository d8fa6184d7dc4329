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

json ParseJson(const std::string& text, const std::string& file) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // Turn the byte offset into a line number a person can find. `byte` counts the last
        // character read, the one at fault; a newline there still belongs to its line.
        const size_t upTo = std::min(e.byte, text.size() + 1);
        const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(upTo > 0 ? upTo - 1 : 0), '\n');
        Fail(file + ": line " + std::to_string(line), std::string("not valid JSON: ") + e.what());
    }
}

Vector3 ReadVector(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) Fail(where, "expected [x, y] or [x, y, z]");
    for (const auto& n : v)
        if (!n.is_number()) Fail(where, "expected numbers");
    return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
}

ObjectDef ReadObject(const json& j, const std::string& file, const std::string& parentPath) {
    if (!j.is_object()) Fail(file + ": " + parentPath + "/?", "an object must be a JSON object");
    ObjectDef def;
    const auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
        Fail(file + ": " + parentPath + "/?", "every object needs a \"name\" string");
    def.name = name->get<std::string>();
    if (def.name.find('/') != std::string::npos) Fail(file + ": " + parentPath + "/" + def.name, "a name cannot hold '/'");
    const std::string path = parentPath + "/" + def.name;
    const std::string at = file + ": " + path;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        const std::string where = at + ": " + key;
        if (key == "name") {
        } else if (key == "tag") {
            if (!v.is_string()) Fail(where, "expected a string");
            def.tag = v.get<std::string>();
        } else if (key == "active") {
            if (!v.is_boolean()) Fail(where, "expected true or false");
            def.active = v.get<bool>();
        } else if (key == "position") {
            def.position = ReadVector(v, where);
        } else if (key == "scale") {
            def.scale = ReadVector(v, where);
        } else if (key == "rotation") {
            if (!v.is_number()) Fail(where, "expected degrees");
            def.rotation = v.get<float>();
        } else if (key == "components") {
            if (!v.is_array()) Fail(where, "expected a list");
            for (const json& c : v) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    Fail(where, "every component needs a \"type\" string");
                ComponentDef cd;
                cd.type = c["type"].get<std::string>();
                for (auto ci = c.begin(); ci != c.end(); ++ci) {
                    if (ci.key() == "type") continue;
                    if (ci.key() != "fields") Fail(at + ": " + cd.type, "unknown key \"" + ci.key() + "\" (fields go in \"fields\")");
                    if (!ci.value().is_object()) Fail(at + ": " + cd.type + ".fields", "expected an object");
                    cd.fields = ci.value();
                }
                def.components.push_back(std::move(cd));
            }
        } else if (key == "children") {
            if (!v.is_array()) Fail(where, "expected a list");
            for (const json& c : v) def.children.push_back(ReadObject(c, file, path));
        } else {
            Fail(where, "unknown key");
        }
    }
    return def;
}

// Builds one object tree. References are queued in `deferred`; the caller runs them.
std::unique_ptr<GameObject> Build(World& world, Scene* scene, const ObjectDef& def, const std::string& file,
                                  const std::string& parentPath, std::vector<std::function<void()>>& deferred,
                                  GameObject*& rootForRelative) {
    auto obj = std::make_unique<GameObject>(world, def.name);
    obj->SetTag(def.tag);
    obj->SetActiveSelfFlag(def.active);
    obj->SetLocalPosition(def.position);
    obj->SetLocalScale(def.scale);
    obj->SetLocalRotation(def.rotation);
    if (!rootForRelative) rootForRelative = obj.get();
    const std::string path = parentPath + "/" + def.name;
    for (const ComponentDef& cd : def.components) {
        const ComponentType* type = world.registry().Find(cd.type);
        if (!type) Fail(file + ": " + path, "unknown component type \"" + cd.type + "\"");
        Component& c = obj->AddComponentPtr(type->create());
        for (auto it = cd.fields.begin(); it != cd.fields.end(); ++it) {
            const std::string where = file + ": " + path + ": " + cd.type + "." + it.key();
            const ComponentType::Field* field = type->FindField(it.key());
            if (!field) Fail(where, "unknown field");
            FieldContext ctx{world, scene, *obj, where, deferred, scene ? nullptr : rootForRelative};
            field->set(c, it.value(), ctx);
        }
    }
    for (const ObjectDef& child : def.children)
        obj->AdoptChild(Build(world, scene, child, file, path, deferred, rootForRelative));
    return obj;
}

}  // namespace

SceneDef ParseSceneText(const std::string& text, const std::string& file) {
    const json j = ParseJson(text, file);
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        Fail(file, "a scene file is an object with an \"objects\" list");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects" && it.key() != "comment") Fail(file + ": " + it.key(), "unknown key");
    SceneDef def;
    def.file = file;
    for (const json& o : j["objects"]) def.objects.push_back(ReadObject(o, file, ""));
    return def;
}

ObjectDef ParsePrefabText(const std::string& text, const std::string& file) {
    return ReadObject(ParseJson(text, file), file, "");
}

void BuildScene(World& world, Scene& scene, const SceneDef& def) {
    std::vector<std::function<void()>> deferred;
    for (const ObjectDef& o : def.objects) {
        GameObject* first = nullptr;
        scene.AdoptRoot(Build(world, &scene, o, def.file, "", deferred, first));
    }
    for (auto& resolve : deferred) resolve();
}

std::unique_ptr<GameObject> BuildObject(World& world, const ObjectDef& def, const std::string& file) {
    std::vector<std::function<void()>> deferred;
    GameObject* first = nullptr;
    auto obj = Build(world, nullptr, def, file, "", deferred, first);
    for (auto& resolve : deferred) resolve();
    return obj;
}

}  // namespace tf
