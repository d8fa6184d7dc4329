#pragma once
// Component types by name, each with the fields a scene file may set. Types are registered
// with ComponentRegistry::Add<T>(name) from ComponentFields.h.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace tf {

class Component;
class GameObject;
class Scene;
class World;

/// A scene file or prefab that cannot be loaded; the message names file, object and field.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where a field value is being read, for resolving references and reporting errors.
struct FieldContext {
    World& world;
    Scene* scene;                                 ///< the scene being built (null for a prefab)
    GameObject& object;                           ///< the object that owns the component
    std::string where;                            ///< "file: /path: Type.field"
    std::vector<std::function<void()>>& deferred; ///< references resolved after all objects exist
    GameObject* prefab = nullptr;                 ///< root of the prefab being built (null for a scene)
    [[noreturn]] void Fail(const std::string& problem) const { throw SceneError(where + ": " + problem); }
    /// The object a reference names: "/Root/child" (the scene or prefab being built first, then
    /// every loaded scene), "./child/path" below the owning object, or "." for the object itself;
    /// null when there is none. Fails (SceneError) when the path passes two objects of the same
    /// name at one level; duplicate names that no path goes through are fine.
    GameObject* Resolve(const std::string& path) const;
};

struct ComponentType {
    using FieldSetter = std::function<void(Component&, const nlohmann::json&, FieldContext&)>;
    struct Field {
        std::string name;
        FieldSetter set;
    };
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<Field> fields;
    /// Whether a component is of this type (or derives from it); set by Add<T>, empty for a
    /// type added with AddType alone, which the checks below then never find.
    std::function<bool(const Component&)> isA;
    /// At most one of this type may be in the loaded scenes: a manager the others reach
    /// through World::Single, which could not tell two apart.
    bool singleInstance = false;
    /// The C++ type Add<T> registered (World::Single<T> looks it up); null for AddType alone.
    const std::type_info* cppType = nullptr;
    /// Reads ahead what building a component of this type from `fields` would read from
    /// files (a map), while a scene loaded in parts waits to be built (World::SetLoadsInParts),
    /// keeping it in the world for a field setter to take. Called with part 0, 1, ... (one a
    /// step of the load) while it returns true: it has another part to do. Only reads: no
    /// hook, no log line; what fails is left for the build to report. Empty for most types.
    std::function<bool(const nlohmann::json& fields, World&, int part)> readAhead;
    const Field* FindField(std::string_view field) const;
};

class ComponentRegistry {
public:
    /// Adds a type; returns it so that fields can be added. Throws std::logic_error naming
    /// the type when a type of that name is already registered.
    ComponentType& AddType(std::string name, std::function<std::unique_ptr<Component>()> create);
    const ComponentType* Find(std::string_view name) const;
    /// Throws SceneError when `incoming` (built from `file`, not yet loaded) brings a second
    /// component of a single-instance type, within itself or beside one in a loaded scene of
    /// `world`. The message names both places ("file: /Object" each).
    void CheckSingleInstances(const World& world, const Scene& incoming, const std::string& file) const;
    /// Calls `f` with the C++ type of every single-instance type that `c` is (its own or a base).
    void ForEachSingleInstanceTypeOf(const Component& c, const std::function<void(const std::type_info&)>& f) const;
    /// The single-instance types of `required` that no loaded scene of `world` holds.
    std::vector<std::string> Missing(const World& world, const std::vector<std::string>& required) const;
    template <class T> class Builder;
    template <class T> Builder<T> Add(std::string name);  // defined in ComponentFields.h

private:
    std::map<std::string, ComponentType, std::less<>> types_;
};

}  // namespace tf
