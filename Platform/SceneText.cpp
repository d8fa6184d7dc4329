// Reading scene and prefab text into definitions (SceneFile.h); building them is SceneFile.cpp.
#include <cfloat>
#include <cmath>

#include "Platform/ComponentRegistry.h"
#include "Platform/DataFile.h"
#include "Platform/DataJson.h"
#include "Platform/SceneFile.h"

namespace tf {
using nlohmann::json;

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& problem) { throw SceneError(where + ": " + problem); }

// The tokens of a JSON pointer ("/objects/0/name"), unescaped.
std::vector<std::string> Tokens(const json::json_pointer& p) {
    // "/objects/0/name" gives objects, 0, name; the empty pointer, which means the whole document,
    // gives no tokens.
    std::vector<std::string> out;
    const std::string s = p.to_string();
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t next = s.find('/', i + 1);
        std::string t = s.substr(i + 1, next == std::string::npos ? std::string::npos : next - i - 1);
        // In a pointer ~1 means '/' and ~0 means '~'. Stepping past each replacement decodes only
        // once: "~01" becomes "~1" and not "/".
        for (std::size_t k = 0; (k = t.find('~', k)) != std::string::npos; ++k) t.replace(k, 2, t[k + 1] == '1' ? "/" : "~");
        out.push_back(std::move(t));
        if (next == std::string::npos) break;
        i = next;
    }
    return out;
}

// Null in gives null out, so lookups can be chained even where the document lacks the wanted part.
const json* Child(const json* node, const std::string& token) {
    if (!node) return nullptr;
    if (node->is_object()) {
        const auto it = node->find(token);
        return it == node->end() ? nullptr : &*it;
    }
    if (node->is_array()) {
        const std::size_t i = std::strtoul(token.c_str(), nullptr, 10);
        return i < node->size() ? &(*node)[i] : nullptr;
    }
    return nullptr;
}

// "?" replaces a name that is absent or not a string, so the message still shows how deep the
// object lies.
std::string StringMember(const json* node, const char* key) {
    const json* v = Child(node, key);
    return v && v->is_string() ? v->get<std::string>() : "?";
}

// A fault found while reading the JSON, named as the other scene errors are: the file, the
// object's path, then the component and field (or the object's own key).
[[noreturn]] void FailAt(const JsonDataError& e, const std::string& file, bool prefab) {
    // For /objects/0/children/1/components/0/fields/size/0 the walk below can collect the object
    // path "/Room/Lamp" and the field "SpriteRenderer.size[0]".
    const std::vector<std::string> t = Tokens(e.where());
    const json* node = &e.partial();
    std::string objectPath;
    std::string field;
    std::size_t i = 0;
    // A prefab's document root is the object itself; in a scene the walk starts at an entry of
    // "objects".
    bool inObject = prefab;
    if (!prefab && t.size() >= 2 && t[0] == "objects") {
        node = Child(Child(node, t[0]), t[1]);
        inObject = true;
        i = 2;
    }
    if (inObject) objectPath = "/" + StringMember(node, "name");
    while (inObject && i < t.size()) {
        // The index must follow the key: a pointer ending at "children" falls to the last branch
        // and is named as a plain field.
        if (t[i] == "children" && i + 1 < t.size()) {
            node = Child(Child(node, t[i]), t[i + 1]);
            objectPath += "/" + StringMember(node, "name");
            i += 2;
        } else if (t[i] == "components" && i + 1 < t.size()) {
            const json* component = Child(Child(node, t[i]), t[i + 1]);
            field = StringMember(component, "type");
            i += 2;
            if (i < t.size() && t[i] == "fields") ++i;
            if (i < t.size()) field += "." + t[i++];
            break;
        } else {
            field = t[i++];
            break;
        }
    }
    // What remains lies inside one value: position/1 reads as position[1].
    for (; i < t.size(); ++i) field += "[" + t[i] + "]";
    const std::string line = e.line() > 0 ? " (line " + std::to_string(e.line()) + ")" : "";
    // The fault lies outside the objects, so only a line or the raw pointer can locate it.
    if (!inObject) {
        if (e.line() > 0 && e.where().empty()) Fail(file + ": line " + std::to_string(e.line()), e.reason());
        Fail(file + (e.where().empty() ? "" : ": " + e.where().to_string()), e.reason() + line);
    }
    Fail(file + ": " + objectPath + (field.empty() ? "" : ": " + field), e.reason() + line);
}

// Relies on the wording of ParseJsonData's reasons: one that starts with "not valid JSON" is
// reported by line, and the others go to FailAt. Both handlers throw, so a caller gets a parsed
// document or a SceneError.
json ParseJson(const std::string& text, const std::string& file, bool prefab) {
    try {
        return ParseJsonData(text);
    } catch (const JsonDataError& e) {
        // A syntax error is best found by its line; the others by what they are in the scene.
        if (e.reason().rfind("not valid JSON", 0) == 0) Fail(file + ": line " + std::to_string(e.line()), e.reason());
        FailAt(e, file, prefab);
    }
}

float ReadFloat(const json& n, const std::string& where) {
    if (!n.is_number()) Fail(where, "expected numbers");
    const double d = n.get<double>();
    // The negated <= makes NaN fail too. 1e39 fits a double but not a float, and converting it
    // would be undefined.
    if (!(std::fabs(d) <= FLT_MAX)) Fail(where, "the number " + n.dump() + " is out of range (at most ±3.4e38)");
    return static_cast<float>(d);
}

// Two numbers leave z at 0: [3, 4] becomes (3, 4, 0).
Vector3 ReadVector(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) Fail(where, "expected [x, y] or [x, y, z]");
    return {ReadFloat(v[0], where), ReadFloat(v[1], where), v.size() == 3 ? ReadFloat(v[2], where) : 0.0f};
}
// Checks the shape of one object and copies it into a definition; keys left out keep ObjectDef's
// defaults. Component types and field names are not looked up here but in Build, through the
// registry.
ObjectDef ReadObject(const json& j, const std::string& file, const std::string& parentPath) {
    if (!j.is_object()) Fail(file + ": " + parentPath + "/?", "an object must be a JSON object");
    ObjectDef def;
    // Read before the loop because the messages below need the path, and sorted keys would bring
    // "active" and "children" first.
    const auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
        Fail(file + ": " + parentPath + "/?", "every object needs a \"name\" string");
    def.name = name->get<std::string>();
    // Object paths are joined with '/', so a name holding one would make them ambiguous.
    if (def.name.find('/') != std::string::npos) Fail(file + ": " + parentPath + "/" + def.name, "a name cannot hold '/'");
    const std::string path = parentPath + "/" + def.name;
    const std::string at = file + ": " + path;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        const std::string where = at + ": " + key;
        // Already read above; listed so that it is not refused as unknown.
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
            def.rotation = ReadFloat(v, where);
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
                    // Without this key, fields stays the empty object it starts as, so Build can
                    // iterate it either way.
                    cd.fields = ci.value();
                }
                def.components.push_back(std::move(cd));
            }
        } else if (key == "children") {
            if (!v.is_array()) Fail(where, "expected a list");
            // Passing path down lets an error name the whole chain, such as /Room/Lamp.
            for (const json& c : v) def.children.push_back(ReadObject(c, file, path));
        } else {
            Fail(where, "unknown key");
        }
    }
    return def;
}

}  // namespace

SceneDef ParseSceneText(const std::string& text, const std::string& file) {
    const json j = ParseJson(text, file, false);
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        Fail(file, "a scene file is an object with an \"objects\" list");
    // "comment" is accepted at the top level only and its value dropped; inside an object it is an
    // unknown key.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects" && it.key() != "comment") Fail(file + ": " + it.key(), "unknown key");
    SceneDef def;
    def.file = file;
    for (const json& o : j["objects"]) def.objects.push_back(ReadObject(o, file, ""));
    return def;
}

SceneDef ReadSceneFile(const std::string& path) {
    std::string why;
    const auto text = ReadDataFile(path, kSceneFile, &why);
    if (!text) Fail(path, "the scene file " + why);
    return ParseSceneText(*text, path);
}

ObjectDef ParsePrefabText(const std::string& text, const std::string& file) {
    // The flag makes FailAt take the document root as the object, since a prefab has no "objects"
    // list.
    return ReadObject(ParseJson(text, file, true), file, "");
}

}  // namespace tf
