/*
 * Owns the root objects through roots_, whose order is the order of the roots in the scene.
 * Adopting, releasing and moving pass unique_ptrs around, so a root keeps its address throughout.
 */
#include "Platform/Scene.h"

#include <algorithm>

#include "Platform/GameObject.h"
#include "Platform/World.h"

namespace tf {

Scene::~Scene() { ClearRoots(); }

// Destroys the last root first, an order vector::clear would not promise, while the scene's other
// members still exist.
void Scene::ClearRoots() {
    while (!roots_.empty()) roots_.pop_back();
}

GameObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

GameObject& Scene::CreateRoot(std::string name) {
    auto obj = std::make_unique<GameObject>(*world_, std::move(name));
    GameObject& ref = *obj;
    AdoptRoot(HierarchyKey{}, std::move(obj));
    // Adoption comes first, so the object belongs to the scene when its activation is worked out.
    world_->RefreshActivation(ref);
    return ref;
}

void Scene::SetLoaded(HierarchyKey, bool on) { loaded_ = on; }

void Scene::AdoptRoot(HierarchyKey key, std::unique_ptr<GameObject> root, int index) {
    root->SetSceneRecursive(key, this);
    // With three roots, -1 and 5 both append.
    const auto at = index < 0 || index > static_cast<int>(roots_.size()) ? roots_.end() : roots_.begin() + index;
    roots_.insert(at, std::move(root));
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(HierarchyKey, GameObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    auto own = std::move(*it);
    roots_.erase(it);
    return own;
}

void Scene::MoveRoot(HierarchyKey key, GameObject& root, int index) {
    // The index counts places after the removal: moving A in A, B, C to 1 gives B, A, C.
    auto own = ReleaseRoot(key, root);
    if (own) AdoptRoot(key, std::move(own), index);
}

}  // namespace tf
