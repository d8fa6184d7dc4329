#pragma once
// A loaded scene: a name and its root objects, in order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class GameObject;
class HierarchyKey;
class World;

class Scene {
public:
    Scene(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    World& world() const { return *world_; }
    /// True from the moment its objects have been created and activated until it unloads.
    bool isLoaded() const { return loaded_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* FindRoot(std::string_view name) const;

    /// A new root object, active; its hooks run if the scene is loaded.
    GameObject& CreateRoot(std::string name);

    // --- hierarchy bookkeeping (HierarchyKey, GameObject.h): no hooks run; the caller
    // refreshes activation ---
    void SetLoaded(HierarchyKey, bool on);
    void AdoptRoot(HierarchyKey, std::unique_ptr<GameObject> root, int index = -1);
    std::unique_ptr<GameObject> ReleaseRoot(HierarchyKey, GameObject& root);
    void MoveRoot(HierarchyKey, GameObject& root, int index);

private:
    void ClearRoots();

    World* world_;
    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace tf
