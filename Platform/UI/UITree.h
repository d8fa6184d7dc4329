#pragma once
// Walking the interface: the canvas roots in drawing order, and every active object below a
// root with its placement, the groups' combined alpha and flags, and the masks' clip.
// Drawing and hit-testing both walk it, so what is drawn on top is what is hit first.
#include <optional>
#include <vector>

#include "Platform/GameObject.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/RectMask2D.h"
#include "Platform/UI/RectTransform.h"

namespace tf {

class World;

struct UINode {
    GameObject* object = nullptr;
    ScreenBox box;
    float alpha = 1;              ///< product of the groups' alphas at and above it
    bool interactable = true;     ///< every group at and above it is interactable
    bool blocksRaycasts = true;   ///< every group at and above it blocks
    std::optional<Rect> clip;     ///< screen points; the intersection of the masks above it
};

/// Active canvas roots of every loaded scene (a canvas below another is not a root), in
/// drawing order: sortingOrder, then scene load order, then hierarchy order.
std::vector<GameObject*> CollectCanvasRoots(const World& world);

namespace detail {
template <class Visit>
void WalkNode(const UINode& node, const UIScreen& screen, Visit& visit) {
    visit(node);
    for (const auto& child : node.object->children()) {
        if (!child->activeInHierarchy()) continue;
        UINode next = node;
        next.object = child.get();
        next.box = UILayout::ChildBox(node.box, *child, screen);
        if (const auto* g = child->GetComponent<CanvasGroup>(); g && g->enabled()) {
            next.alpha *= g->alpha;
            next.interactable = next.interactable && g->interactable;
            next.blocksRaycasts = next.blocksRaycasts && g->blocksRaycasts;
        }
        if (const auto* m = child->GetComponent<RectMask2D>(); m && m->enabled()) {
            const Rect r = next.box.ScreenRect();
            next.clip = next.clip ? next.clip->Intersect(r) : r;
        }
        WalkNode(next, screen, visit);
    }
}
}  // namespace detail

/// Calls visit(const UINode&) for `root` and every active object below it, parents first.
template <class Visit>
void WalkCanvas(GameObject& root, const UIScreen& screen, Visit&& visit) {
    UINode node;
    node.object = &root;
    node.box = UILayout::RootBox(root, screen);
    if (const auto* g = root.GetComponent<CanvasGroup>(); g && g->enabled()) {
        node.alpha = g->alpha;
        node.interactable = g->interactable;
        node.blocksRaycasts = g->blocksRaycasts;
    }
    detail::WalkNode(node, screen, visit);
}

struct UIHit {
    GameObject* object = nullptr;  ///< the topmost graphic under the point, or null
    bool interactable = true;      ///< its groups let presses reach behaviours
};

/// The topmost raycast-target graphic under `screenPoint` (screen points) in every canvas;
/// with `passOver`, the topmost that is neither it nor below it (what lies beneath it there).
UIHit HitTest(const World& world, Vector2 screenPoint, const GameObject* passOver = nullptr);

}  // namespace tf
