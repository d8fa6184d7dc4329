/*
 * Orders the canvas roots for drawing and finds the topmost graphic under a point. HitTest walks
 * the roots in the order CollectCanvasRoots gives, and each later match replaces the earlier one,
 * so the last drawn wins. The roots are gathered afresh on each call.
 */
#include "Platform/UI/UITree.h"

#include <algorithm>

#include "Platform/Scene.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/Widget.h"
#include "Platform/World.h"

namespace tf {

namespace {
struct Root {
    GameObject* object;
    int order;
    size_t sequence;  ///< scene load order, then hierarchy order
};

void FindRoots(GameObject& o, std::vector<Root>& out) {
    if (!o.activeInHierarchy()) return;
    // A disabled canvas does not end the descent, so enabled canvases below it become roots
    // themselves.
    if (const auto* c = o.GetComponent<Canvas>(); c && c->enabled()) {
        out.push_back({&o, c->sortingOrder, out.size()});
        return;
    }
    for (const auto& child : o.children()) FindRoots(*child, out);
}
}  // namespace

std::vector<GameObject*> CollectCanvasRoots(const World& world) {
    std::vector<Root> roots;
    for (const auto& scene : world.scenes()) {
        if (!scene->isLoaded()) continue;
        for (const auto& r : scene->roots()) FindRoots(*r, roots);
    }
    // Stability keeps load and hierarchy order among equals: orders 5, 0, 0 come out as second,
    // third, first.
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.order < b.order; });
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (const Root& r : roots) out.push_back(r.object);
    return out;
}

UIHit HitTest(const World& world, Vector2 p, const GameObject* passOver) {
    UIHit hit;
    const UIScreen& screen = UILayout::ScreenOf(world);
    const auto passed = [&](const GameObject* o) {
        for (; passOver && o; o = o->parent())
            if (o == passOver) return true;
        return false;
    };
    for (GameObject* root : CollectCanvasRoots(world)) {
        WalkCanvas(*root, screen, [&](const UINode& n) {
            // Returning skips this object only; WalkNode still visits its children, which may
            // reach outside its rectangle.
            if (!n.blocksRaycasts || passed(n.object)) return;
            if (n.clip && !n.clip->Contains(p)) return;
            for (const auto& c : n.object->components()) {
                const auto* g = dynamic_cast<const Graphic*>(c.get());
                if (!g || !g->raycastTarget || !g->enabled()) continue;
                if (!n.box.ScreenRect().Contains(p)) return;
                // A graphic that is not interactable is still recorded, so it covers what lies
                // beneath.
                hit = {n.object, n.interactable};
                return;
            }
        });
    }
    return hit;
}

}  // namespace tf
