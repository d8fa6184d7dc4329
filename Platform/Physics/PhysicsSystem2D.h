#pragma once
// The physics system: one Box2D world for every loaded scene, stepped once per fixed step.
//
// - Bodies (Rigidbody2D) and shapes (the Collider2D kinds) join it when their component is
//   enabled and leave it when disabled. A shape belongs to the nearest body at its object or
//   above; a shape with no body gets a static body of its own at its object.
// - Each step: objects moved by code since the last step carry their bodies along (a teleport:
//   not smoothed); each body takes its Rigidbody2D's kind and velocity; Box2D steps; the
//   velocity the step left is written back and each moving object is put where its body is.
// - Trigger events of the step follow: every leave, then every enter, then a stay for every
//   pair still overlapping (also the pairs that entered), through World::SendTrigger to the
//   shape's object and, when the body sits higher, the body's object too. Each side is told the
//   other body's object (the one with the Rigidbody2D, or the shape's own object when static).
//   Before each hook both shapes are checked to still be active and enabled. Contacts count per
//   pair of shapes: a polygon cut into several parts enters once.
// - A shape that leaves (disabled, deactivated, destroyed, unloaded) sends leave to both sides
//   at once for each pair it was in; a side that is itself inactive hears nothing.
// - Contacts need at least one dynamic body (Box2D's rule): trigger areas that never move are
//   static or kinematic, and every walker that must set them off is dynamic.
// - Contacts are updated once a step, by Box2D at the start of its step. After it, the
//   system tests the shapes of each trigger contact again where the bodies now stand, so a
//   step's events tell where it left them. No Box2D callback is used: nothing runs while
//   Box2D's world is locked.
//
// It also draws moving bodies between their last two steps (DrawPositions).
#include <memory>

#include "Platform/DrawPositions.h"
#include "Platform/World.h"

namespace tf {

class Collider2D;
class CollisionLayers;
class Physics2DSettings;
class Rigidbody2D;

/// Opens the membership calls below: bodies, shapes and the layer table join and leave
/// through their own components' activation hooks, never by a direct call.
class PhysicsMemberKey {
    friend class Collider2D;
    friend class Physics2DSettings;
    friend class PhysicsSystem2D;
    friend class Rigidbody2D;
    PhysicsMemberKey() = default;
};

class PhysicsSystem2D : public FrameSystem, public DrawPositions {
public:
    PhysicsSystem2D();
    ~PhysicsSystem2D() override;
    PhysicsSystem2D(const PhysicsSystem2D&) = delete;
    PhysicsSystem2D& operator=(const PhysicsSystem2D&) = delete;

    /// Plugs the system into `world`: its step runs in every fixed step, and it is served as
    /// PhysicsSystem2D and DrawPositions. Components already enabled join at once. Make the
    /// system before the world, like the other services: it must outlive the world's objects.
    void Install(World& world);

    // --- the frame ---
    void PhysicsStep(World& world, float seconds) override;
    /// Moving bodies and the objects below them: between the last two steps, by the share of a
    /// step waiting in the world's accumulator. Others, and objects moved by code since the
    /// last step: their own position.
    Vector3 DrawPosition(const GameObject& object) const override;

    // --- members (called by the components' hooks, PhysicsMemberKey) ---
    void AddBody(PhysicsMemberKey, Rigidbody2D& body);
    void RemoveBody(PhysicsMemberKey, Rigidbody2D& body);
    /// Takes the component's kind, bullet flag, mass and damping at once.
    void RefreshBody(PhysicsMemberKey, Rigidbody2D& body);
    void AddCollider(PhysicsMemberKey, Collider2D& shape);
    void RemoveCollider(PhysicsMemberKey, Collider2D& shape);
    /// The layer table (null: one "Default" layer); every shape is filtered anew. Not owned.
    void SetLayers(PhysicsMemberKey, const CollisionLayers* layers);
    const CollisionLayers* layers() const;

    // --- state, for tests and tools ---
    int bodyCount() const;      ///< Box2D bodies, static ones of body-less shapes included
    int fixtureCount(const Collider2D& shape) const;  ///< Box2D parts of a shape (0: not in)
    /// True while the two shapes' trigger contact has been entered and not left.
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tf
