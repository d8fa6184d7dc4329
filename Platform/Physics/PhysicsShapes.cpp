/*
 * Turns one collider into Box2D fixtures on a body the caller owns. CreateFixtures picks the
 * branch by the collider's concrete type, scales and shifts its geometry into the body's space,
 * and hands each finished shape to Add, which appends the new fixture to the caller's list.
 * Geometry too small for Box2D is caught before it gets there: whole shapes and polygon parts are
 * logged through Refuse, while short edge segments are dropped quietly.
 */
#include "Platform/Physics/PhysicsShapes.h"

#include <cmath>

#include "Platform/GameObject.h"
#include "Platform/Log.h"
#include "Platform/Physics/BoxCollider2D.h"
#include "Platform/Physics/CircleCollider2D.h"
#include "Platform/Physics/ConvexParts.h"
#include "Platform/Physics/EdgeCollider2D.h"
#include "Platform/Physics/PolygonCollider2D.h"

namespace tf {

// Parts go to b2PolygonShape::Set with no count check at run time, so the limit is held here.
static_assert(PolygonCollider2D::kMaxPartCorners <= b2_maxPolygonVertices);

namespace {

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 Scaled(Vector2 v, Vector2 s) { return {v.x * s.x, v.y * s.y}; }

void Refuse(const Collider2D& shape, const std::string& why) {
    Log::Error(shape.gameObject().Path() + ": shape left out of physics: " + why);
}

// CreateFixture clones the shape, so callers may pass a local that dies right after.
void Add(b2Body& body, const b2Shape& s, const Collider2D& shape, const FixtureSetup& setup, std::vector<b2Fixture*>& out) {
    b2FixtureDef def;
    def.shape = &s;
    def.density = 1;
    def.friction = 0;  // walkers slide along walls
    def.restitution = 0;
    def.isSensor = shape.isTrigger;
    def.filter = setup.filter;
    def.userData.pointer = setup.user;
    out.push_back(body.CreateFixture(&def));
}

// A convex part Box2D takes as it is: corners apart and a real area after scaling.
bool Solid(const std::vector<b2Vec2>& v) {
    float area2 = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const b2Vec2 a = v[i], b = v[(i + 1) % v.size()];
        // Shoelace sum, twice the signed area: a unit square gives 2 or -2 by winding. A mirroring
        // scale flips the sign, hence the abs below.
        area2 += a.x * b.y - a.y * b.x;
        for (size_t j = i + 1; j < v.size(); ++j)
            if (b2DistanceSquared(v[i], v[j]) < b2_linearSlop * b2_linearSlop) return false;
    }
    return std::abs(area2) > 4 * b2_linearSlop * b2_linearSlop;
}

}  // namespace

void CreateFixtures(b2Body& body, const Collider2D& shape, const FixtureSetup& setup, std::vector<b2Fixture*>& out) {
    const Vector2 center = setup.origin + Scaled(shape.offset, setup.scale);
    if (const auto* box = dynamic_cast<const BoxCollider2D*>(&shape)) {
        const Vector2 size = Scaled(box->size, setup.scale);
        // A negative scale mirrors the box, but half extents must be positive: size 2 by 1 at
        // scale (-3, 1) gives 3 and 0.5.
        const float hx = std::abs(size.x) * 0.5f, hy = std::abs(size.y) * 0.5f;
        if (hx < b2_linearSlop || hy < b2_linearSlop) return Refuse(shape, "the box has no size");
        b2PolygonShape s;
        s.SetAsBox(hx, hy, ToB2(center), 0);
        Add(body, s, shape, setup, out);
    } else if (const auto* circle = dynamic_cast<const CircleCollider2D*>(&shape)) {
        // A circle stays round under uneven scale by taking the larger axis: radius 0.5 at scale
        // (2, -3) gives 1.5.
        const float r = circle->radius * std::max(std::abs(setup.scale.x), std::abs(setup.scale.y));
        if (r < b2_linearSlop) return Refuse(shape, "the circle has no radius");
        b2CircleShape s;
        s.m_p = ToB2(center);
        s.m_radius = r;
        Add(body, s, shape, setup, out);
    } else if (const auto* polygon = dynamic_cast<const PolygonCollider2D*>(&shape)) {
        const ConvexSplit& split = polygon->Split();
        if (!split.problem.empty()) return Refuse(shape, split.problem);
        std::vector<b2Vec2> v;
        for (const auto& part : split.parts) {
            v.clear();
            for (const Vector2 p : part) v.push_back(ToB2(center + Scaled(p, setup.scale)));
            if (!Solid(v)) {
                Refuse(shape, "a part of the outline is too thin at this scale");
                // Only this part is lost; the remaining ones still become fixtures.
                continue;
            }
            b2PolygonShape s;
            s.Set(v.data(), static_cast<int32>(v.size()));
            Add(body, s, shape, setup, out);
        }
    } else if (const auto* edge = dynamic_cast<const EdgeCollider2D*>(&shape)) {
        // Two-sided segments, so a wall line blocks from both sides (Box2D chains block one).
        const size_t n = edge->points.size();
        // Four points make 3 segments, or 4 when looped. Two points make 1 even when looped, as
        // closing would repeat the same segment.
        const size_t segments = n < 2 ? 0 : (edge->loop && n > 2 ? n : n - 1);
        for (size_t i = 0; i < segments; ++i) {
            const b2Vec2 a = ToB2(center + Scaled(edge->points[i], setup.scale));
            const b2Vec2 b = ToB2(center + Scaled(edge->points[(i + 1) % n], setup.scale));
            if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) continue;
            b2EdgeShape s;
            s.SetTwoSided(a, b);
            Add(body, s, shape, setup, out);
        }
        // Also reached with fewer than two points. The test covers the whole list, so it relies on
        // `out` arriving empty.
        if (out.empty()) Refuse(shape, "the line has no length");
    }
}

}  // namespace tf
