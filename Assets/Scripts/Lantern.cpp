#include "Assets/Scripts/Lantern.h"

#include <cmath>

const tf::CircleCollider2D* Lantern::Reach() const {
    const tf::GameObject* guard = gameObject().parent();
    if (!guard) return nullptr;
    for (const tf::CircleCollider2D* c : guard->GetComponentsInChildren<tf::CircleCollider2D>(true))
        if (c->isTrigger && &c->gameObject() == guard) return c;
    return nullptr;
}

void Lantern::FitToReach() {
    const tf::CircleCollider2D* reach = Reach();
    if (!reach) return;
    // In the guard's own units, axis by axis: the circle grows with the larger of the guard's
    // scales, while the light would be stretched by each, so a guard scaled unevenly still
    // shows a round light exactly over its reach.
    const tf::GameObject& guard = *gameObject().parent();
    const tf::Vector3 s = guard.lossyScale();
    const float diameter = 2 * reach->WorldRadius();
    const auto across = [diameter](float scale) { return scale != 0 ? diameter / std::abs(scale) : 0; };
    gameObject().SetLocalPosition({reach->offset.x, reach->offset.y, 0});
    gameObject().SetLocalScale({across(s.x), across(s.y), 1});
}
