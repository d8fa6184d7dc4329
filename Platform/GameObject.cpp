/*
 * Keeps a tree of owned objects in step with the world: each object owns its children and
 * components, while pointers up to parent and scene are plain. Moving an object releases it from
 * one owner's list and hands the ownership to another, and the adopting side rewrites the parent
 * and scene pointers. Those list changes run no hooks, so SetParent and CreateChild finish with
 * RefreshActivation. World position and scale are not stored but worked out through the ancestors
 * at each call.
 */
#include "Platform/GameObject.h"

#include <algorithm>

#include "Platform/Component.h"
#include "Platform/Scene.h"
#include "Platform/World.h"

namespace tf {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then own components; by now the world has run every hook.
    children_.clear();
    components_.clear();
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    world_->RefreshActivation(*this);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // Empty parts are skipped, so "/a//b/" finds the same object as "a/b", and an empty path
        // gives this object itself.
        if (!part.empty()) at = at->FindChild(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

int GameObject::GetSiblingIndex() const {
    // With neither parent nor scene the object's own children are searched; it is not among them,
    // so the answer is 0.
    const auto& list = parent_ ? parent_->children_ : scene_ ? scene_->roots() : children_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (GameObject* const parent = parent_) {  // ReleaseChild clears parent_
        // The index counts places after the removal: moving A to 1 in A, B, C leaves B, C and then
        // gives B, A, C. The parent stays the same, so activation needs no refresh.
        auto own = parent->ReleaseChild(HierarchyKey{}, *this);
        parent->AdoptChild(HierarchyKey{}, std::move(own), index);
    } else if (scene_) {
        scene_->MoveRoot(HierarchyKey{}, *this, index);
    }
}

void GameObject::SetAsLastSibling() {
    // The count still includes this object. As one of three children it asks for 3, which is past
    // the two left after the release, so AdoptChild appends it.
    SetSiblingIndex(parent_ ? parent_->childCount() : scene_ ? static_cast<int>(scene_->roots().size()) : 0);
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_) return;
    std::unique_ptr<GameObject> own;
    // Ownership rests in this local between the two lists; ReleaseChild leaves scene_ set, which
    // is how a former child finds the scene to become a root of.
    if (parent_) own = parent_->ReleaseChild(HierarchyKey{}, *this);
    else if (scene_) own = scene_->ReleaseRoot(HierarchyKey{}, *this);
    if (!own) return;
    if (newParent) {
        newParent->AdoptChild(HierarchyKey{}, std::move(own));
    } else if (scene_) {
        scene_->AdoptRoot(HierarchyKey{}, std::move(own));
    }
    // The new ancestors may differ in activity from the old ones, so the flag is worked out again
    // once the links are in place.
    world_->RefreshActivation(*this);
}

GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::make_unique<GameObject>(*world_, std::move(name));
    GameObject& ref = *child;
    AdoptChild(HierarchyKey{}, std::move(child));
    world_->RefreshActivation(ref);
    return ref;
}

std::string GameObject::Path() const {
    return (parent_ ? parent_->Path() : std::string()) + "/" + name_;
}

Vector3 GameObject::position() const {
    if (!parent_) return localPosition_;
    // Local offsets are stretched by the parent's scale: under a parent at x 10 with scale 2,
    // local x 3 lies at 16.
    const Vector3 s = parent_->lossyScale();
    const Vector3 p = parent_->position();
    return {p.x + localPosition_.x * s.x, p.y + localPosition_.y * s.y, p.z + localPosition_.z * s.z};
}

void GameObject::SetPosition(Vector3 w) {
    if (!parent_) {
        localPosition_ = w;
        return;
    }
    const Vector3 s = parent_->lossyScale();
    const Vector3 p = parent_->position();
    // An axis the parent scales to 0 cannot be inverted; its local value becomes 0 instead of
    // infinity.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    localPosition_ = {div(w.x - p.x, s.x), div(w.y - p.y, s.y), div(w.z - p.z, s.z)};
}

Vector3 GameObject::lossyScale() const {
    if (!parent_) return localScale_;
    const Vector3 s = parent_->lossyScale();
    return {s.x * localScale_.x, s.y * localScale_.y, s.z * localScale_.z};
}

Component& GameObject::AddComponentPtr(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.AttachTo(*this);
    components_.push_back(std::move(c));
    // The world is told last, when the component is attached and listed, so code run from there
    // can already find it with GetComponent.
    world_->OnComponentAdded(ref);
    return ref;
}

void GameObject::AdoptChild(HierarchyKey key, std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    child->SetSceneRecursive(key, scene_);
    // A negative index, the default, or one beyond the end appends.
    const auto at = index < 0 || index > childCount() ? children_.end() : children_.begin() + index;
    children_.insert(at, std::move(child));
}

std::unique_ptr<GameObject> GameObject::ReleaseChild(HierarchyKey, GameObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    // Taken out before the erase, which would otherwise destroy the object. A non-child gives null
    // above, leaving the list unchanged.
    std::unique_ptr<GameObject> own = std::move(*it);
    children_.erase(it);
    own->parent_ = nullptr;
    return own;
}

void GameObject::SetSceneRecursive(HierarchyKey key, Scene* s) {
    scene_ = s;
    // Each object stores its own scene pointer, so a moved subtree has to be rewritten all the way
    // down.
    for (auto& c : children_) c->SetSceneRecursive(key, s);
}

}  // namespace tf
