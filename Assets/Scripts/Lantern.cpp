#include "Assets/Scripts/Lantern.h"

#include <algorithm>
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
    // In the guard's own units: the guard's scale then grows the light as it grows the circle.
    const tf::GameObject& guard = *gameObject().parent();
    const tf::Vector3 s = guard.lossyScale();
    const float along = std::max(std::abs(s.x), std::abs(s.y));
    const float diameter = along > 0 ? 2 * reach->WorldRadius() / along : 0;
    gameObject().SetLocalPosition({reach->offset.x, reach->offset.y, 0});
    gameObject().SetLocalScale({diameter, diameter, 1});
}
