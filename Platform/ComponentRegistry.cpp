/*
 * Looks component types up by name, holds single-instance types to one loaded component, and
 * resolves the object paths written in scene files. The single-instance check and Missing share
 * one walk over object trees, which asks each type's isA about every component. Resolve serves the
 * deferred closures of the pointer readers: it picks a root by name, then walks down one name at a
 * time, and fails when a name on the way fits two objects. The colour reader is defined here too.
 */
#include "Platform/ComponentRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "Platform/ComponentFields.h"
#include "Platform/GameObject.h"
#include "Platform/Scene.h"
#include "Platform/World.h"

namespace tf {

// Searches in the order of registration, so the first of two fields with one name is found. The
// pointer leads into the vector; adding a field may invalidate it.
const ComponentType::Field* ComponentType::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

ComponentType& ComponentRegistry::AddType(std::string name, std::function<std::unique_ptr<Component>()> create) {
    // A second registration would silently replace the first type's fields and factory.
    if (types_.contains(name)) throw std::logic_error("the component type \"" + name + "\" is registered twice");
    // The name serves as the key here and is moved from on the next line, so the order matters.
    // Map entries stay in place, which keeps the returned reference valid as more types are added.
    ComponentType& t = types_[name];
    t.name = std::move(name);
    t.create = std::move(create);
    t.fields.clear();
    return t;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

// --- single instances ---

namespace {
// Borrows the object, so a Place is good only while its scene stands. The path is built only when
// a message needs it.
struct Place {
    const GameObject* object;
    std::string file;
    std::string Describe() const { return file + ": " + object->Path(); }
};

// Visits an object's own components, then its children in order, so "the first" is the same on
// every run. Activity is not asked about: components on inactive objects count too. The type's isA
// must be set.
void CollectOfType(const ComponentType& type, const GameObject& o, const std::string& file, std::vector<Place>& out) {
    for (const auto& c : o.components())
        if (type.isA(*c)) out.push_back({&o, file});
    for (const auto& child : o.children()) CollectOfType(type, *child, file, out);
}

void CollectLoaded(const ComponentType& type, const World& world, std::vector<Place>& out) {
    for (const auto& s : world.scenes()) {
        if (!s->isLoaded()) continue;
        // Rebuilt from the scene's name, for use in messages.
        const std::string file = (std::filesystem::path(world.config().scenesDir) / (s->name() + ".json")).string();
        for (const auto& r : s->roots()) CollectOfType(type, *r, file, out);
    }
}
}  // namespace

// The incoming scene must not count as loaded in `world` yet, or its components would be collected
// twice and clash with themselves.
void ComponentRegistry::CheckSingleInstances(const World& world, const Scene& incoming, const std::string& file) const {
    for (const auto& [name, type] : types_) {
        // An empty std::function throws when called, so types without isA are passed over.
        if (!type.singleInstance || !type.isA) continue;
        std::vector<Place> places;
        CollectLoaded(type, world, places);
        // Marks the border in the list: entries before it are already loaded, those from it on
        // come from the incoming scene.
        const size_t loaded = places.size();
        for (const auto& r : incoming.roots()) CollectOfType(type, *r, file, places);
        // The second test lets a scene pass that adds none of this type.
        if (places.size() < 2 || places.size() == loaded) continue;
        // The first one there is, and the first one this scene adds beyond it.
        const Place& first = places[0];
        // With one loaded, index 1 is the first that the scene adds. With none loaded, places[0]
        // is itself from the scene, so the second is again index 1, not index 0.
        const Place& second = places[loaded == 0 ? 1 : loaded];
        throw SceneError(second.Describe() + ": " + name + ": a second " + name + " (the first is at " + first.Describe() +
                         "); only one may be loaded at a time, or the others could not tell which one is the manager");
    }
}

void ComponentRegistry::ForEachSingleInstanceTypeOf(const Component& c, const std::function<void(const std::type_info&)>& f) const {
    for (const auto& [name, type] : types_)
        if (type.singleInstance && type.cppType && type.isA(c)) f(*type.cppType);
}

std::vector<std::string> ComponentRegistry::Missing(const World& world, const std::vector<std::string>& required) const {
    std::vector<std::string> missing;
    for (const std::string& name : required) {
        const ComponentType* type = Find(name);
        std::vector<Place> places;
        // A name that is not registered leaves the list empty and so is reported as missing.
        if (type && type->isA) CollectLoaded(*type, world, places);
        if (places.empty()) missing.push_back(name);
    }
    return missing;
}

// --- references ---

namespace {
// The one object of `candidates` named `name`, or null. Two of that name make the reference
// ambiguous: it would silently take the first, and an edit of the scene could change which.
GameObject* OnlyOneNamed(const FieldContext& ctx, const std::vector<GameObject*>& candidates, std::string_view name,
                         const std::string& path, const std::string& under) {
    GameObject* found = nullptr;
    // Goes on after a match, since only the full list can show that there is no second.
    for (GameObject* c : candidates) {
        if (c->name() != name) continue;
        if (found)
            ctx.Fail("the reference \"" + path + "\" is ambiguous: " + under + " holds two objects named \"" +
                     std::string(name) + "\"");
        found = c;
    }
    return found;
}

std::vector<GameObject*> ChildrenOf(const GameObject& o) {
    std::vector<GameObject*> out;
    out.reserve(o.children().size());
    for (const auto& c : o.children()) out.push_back(c.get());
    return out;
}

// Follows `rest` ("a/b/c", empty parts skipped) down from `from`.
GameObject* Walk(const FieldContext& ctx, GameObject* from, std::string_view rest, const std::string& path) {
    // A null `from` ends the walk, whether it was passed in or a part was not found. For "a//b"
    // the parts are "a", "" and "b", and the empty one stays where it is.
    while (from && !rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (!part.empty()) from = OnlyOneNamed(ctx, ChildrenOf(*from), part, path, from->Path());
        // Needed before the step below: npos + 1 wraps to 0, nothing would be removed, and the
        // last part would be looked up again beneath itself.
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return from;
}
}  // namespace

GameObject* FieldContext::Resolve(const std::string& path) const {
    if (path == ".") return &object;
    if (path.rfind("./", 0) == 0) return Walk(*this, &object, std::string_view(path).substr(2), path);
    // Other forms, such as "Door/Key" without a leading slash, name nothing.
    if (path.empty() || path.front() != '/') return nullptr;
    const std::string_view rest = std::string_view(path).substr(1);
    const size_t slash = rest.find('/');
    const std::string_view rootName = rest.substr(0, slash);
    // For "/Room/Door/Key" the root name is "Room" and this is "Door/Key". For "/Room" it is
    // empty, and Walk returns the root itself.
    const std::string_view below = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    // Inside the scene or prefab being built first: each copy of a prefab must point into
    // itself, not into an earlier copy already in the world.
    std::vector<GameObject*> roots;
    if (scene) {
        for (const auto& r : scene->roots()) roots.push_back(r.get());
    } else if (prefab) {
        roots.push_back(prefab);
    }
    GameObject* root = OnlyOneNamed(*this, roots, rootName, path, scene ? "the scene" : "the prefab");
    if (!root) {
        // Then the roots of every loaded scene, which "/Name" lookups search together.
        roots.clear();
        for (const auto& s : world.scenes())
            if (s->isLoaded())
                for (const auto& r : s->roots()) roots.push_back(r.get());
        // Reached only when the root's name was not found above. A root found there whose child is
        // missing gives null, without a search of the loaded scenes.
        root = OnlyOneNamed(*this, roots, rootName, path, "the loaded scenes");
    }
    return Walk(*this, root, below, path);
}

void FieldReader<Color>::Read(const nlohmann::json& v, Color& out, FieldContext& ctx) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // The digits are checked first because strtol reports no error for bad ones; it just stops
        // early.
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        // Two hex digits from `at`, scaled to 0..1: "#ff8000" gives 1, 128/255 (about 0.5) and 0,
        // with alpha 1 as there is no fourth pair.
        auto byte = [&](size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) ctx.Fail("expected a colour [r, g, b, a] or \"#rrggbb\"");
    out = {detail::ReadNumber(v[0], ctx), detail::ReadNumber(v[1], ctx), detail::ReadNumber(v[2], ctx),
           v.size() == 4 ? detail::ReadNumber(v[3], ctx) : 1.0f};
}

}  // namespace tf
