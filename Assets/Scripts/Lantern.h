#pragma once
// A guard's lantern light on the floor: the sprite on this object is laid over the guard's
// reach, the trigger circle on the parent (the guard) where a touch hurts, so the light's edge
// is exactly where that touch begins. It follows the collider, never a number of its own: a
// guard given a longer reach in its scene shows a wider light.
//
// The sprite is drawn one unit across at scale 1 (its pixelsPerUnit is its width in pixels).
#include "Platform/Engine.h"

class Lantern : public tf::Component {
public:
    /// Lays the light over the reach: centred on the circle, as wide as it.
    void OnEnable() override { FitToReach(); }

    /// The parent's trigger circle, or none (then the light stays as the scene placed it).
    const tf::CircleCollider2D* Reach() const;
    /// Centres this object on the reach and scales it to the reach's diameter.
    void FitToReach();
};
