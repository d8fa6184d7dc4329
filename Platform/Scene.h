#pragma once
// A loaded scene: a name and its root objects, in order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class GameObject;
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

    // Engine bookkeeping.
    void SetLoaded(bool on) { loaded_ = on; }
    void AdoptRoot(std::unique_ptr<GameObject> root, int index = -1);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject& root);
    void MoveRoot(GameObject& root, int index);
    void ClearRoots();

private:
    World* world_;
    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace tf
