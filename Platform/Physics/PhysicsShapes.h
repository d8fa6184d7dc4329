#pragma once
// Internal to the physics system: the Box2D fixtures of one collider. Includes Box2D; nothing
// outside Platform/Physics includes this header.
#include <box2d/box2d.h>

#include <vector>

#include "Platform/Math.h"

namespace tf {

class Collider2D;

/// How a collider's fixtures are made: where its object stands in the body, and its filter.
struct FixtureSetup {
    Vector2 origin;   ///< the collider's object relative to the body's object, world units
    Vector2 scale;    ///< the collider's object's world scale
    b2Filter filter;
    uintptr_t user = 0;  ///< fixture user data
};

/// Adds the fixtures of `shape` to `body` and appends them to `out`. A shape that cannot be
/// made as it stands (scaled to nothing, a bad outline set by code) makes none and is logged.
void CreateFixtures(b2Body& body, const Collider2D& shape, const FixtureSetup& setup, std::vector<b2Fixture*>& out);

}  // namespace tf
