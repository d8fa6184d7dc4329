#pragma once
// Objects of a scene: a name, a tag, an own active flag, an ordered list of children, a local
// position and scale, and components. Objects are owned by their parent, roots by their scene.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Math.h"

namespace tf {

class Component;
class GameObject;
class Scene;
class World;
struct ObjectDef;
struct SceneDef;

/// Opens the hierarchy bookkeeping of objects and scenes (adopting and releasing objects,
/// the scene, activation and destroy flags). Only the world, scenes, objects and the scene
/// file builders keep the tree; game code changes it through SetParent, SetActive,
/// CreateChild, Instantiate and Destroy, which run the hooks that go with each change.
class HierarchyKey {
    friend class GameObject;
    friend class Scene;
    friend class World;
    friend void BuildScene(World&, Scene&, const SceneDef&);
    friend std::unique_ptr<GameObject> BuildObject(World&, const ObjectDef&, const std::string&);
    HierarchyKey() = default;
};

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // --- identity ---
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }

    // --- activation ---
    bool activeSelf() const { return activeSelf_; }
    /// Active here and in every ancestor (and its scene is loaded).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Sets the own flag; hooks of every component whose state changes run at once.
    void SetActive(bool on);

    // --- hierarchy ---
    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    /// The direct child of that name, or null.
    GameObject* FindChild(std::string_view name) const;
    /// A descendant by relative path ("endingShow/contentsBox/contentTextBox"), or null.
    GameObject* Find(std::string_view path) const;
    /// The children, in order (read only: change them through the calls here).
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    /// A new child named `name`, last among the children, active; its hooks run at once if
    /// this object is active in a loaded scene.
    GameObject& CreateChild(std::string name);
    /// Position among its siblings (or among its scene's roots).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// Moves this object under `newParent` (null: a root of its scene), keeping local values.
    void SetParent(GameObject* newParent);
    /// "/root/child/this", for messages and the trace.
    std::string Path() const;

    // --- transform (world units; no rotation is inherited) ---
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    /// Rotation about z in degrees, for the object itself (drawing only).
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    Vector3 lossyScale() const;

    // --- components ---
    template <class T, class... Args> T& AddComponent(Args&&... args);
    /// The first component of type T (or derived) on this object, or null.
    template <class T> T* GetComponent() const;
    /// Components of type T on this object and its descendants, in hierarchy order.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Adds a component made beforehand (its fields already set when its hooks run, as the
    /// scene files and the tilemap's walls need). AddComponent<T> is this with a new T.
    Component& AddComponentPtr(std::unique_ptr<Component> c);

    // --- destroying ---
    /// True once Destroy was asked for it or an ancestor, until it goes at the end of the frame.
    bool destroyQueued() const { return destroyQueued_; }

    // --- hierarchy bookkeeping (HierarchyKey): no hooks run; the caller refreshes activation ---
    void AdoptChild(HierarchyKey, std::unique_ptr<GameObject> child, int index = -1);
    std::unique_ptr<GameObject> ReleaseChild(HierarchyKey, GameObject& child);
    void SetSceneRecursive(HierarchyKey, Scene* s);
    void SetActiveInHierarchyFlag(HierarchyKey, bool on) { activeInHierarchy_ = on; }
    void SetActiveSelfFlag(HierarchyKey, bool on) { activeSelf_ = on; }
    void MarkDestroyQueued(HierarchyKey) { destroyQueued_ = true; }

private:
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    World* world_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vector3 localPosition_{};
    Vector3 localScale_{1, 1, 1};
    float localRotation_ = 0;
};

// --- templates ---

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    return static_cast<T&>(AddComponentPtr(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace tf
