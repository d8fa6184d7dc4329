#pragma once
// A 2D physics body as behaviours see it: its velocity and its kind. Behaviours set the
// velocity (on every fixed step); the physics system hands it to the body before its step and
// writes back what the step left, then moves the object to the body. Bodies have no gravity
// and never turn. The body carries every collider on its object and on the objects below it.
// Without a physics system in the world nothing integrates it, and the object stays where it is.
#include "Platform/Component.h"
#include "Platform/EnumNames.h"
#include "Platform/Math.h"

namespace tf {

/// Dynamic bodies are pushed by solid shapes and report contacts with every kind of body;
/// kinematic ones move by their velocity through everything; static ones never move.
/// Contacts (solid or trigger) happen only where at least one of the two bodies is dynamic.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

template <>
struct EnumNames<RigidbodyType2D> {
    static constexpr std::array<std::string_view, 3> names{"Dynamic", "Kinematic", "Static"};
};

class Rigidbody2D : public Component {
public:
    /// World units per second; set it on every fixed step. A body moves at most 2 units per
    /// step (100 units per second at the default step), Box2D's own limit.
    Vector2 velocity{};
    /// Prefer SetBodyType; a plain assignment takes effect before the next physics step.
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    bool bullet = false;       ///< continuous collision against other moving bodies too
    float mass = 1;            ///< of a dynamic body, whatever its shapes' sizes (> 0)
    float linearDamping = 0;   ///< share of the velocity lost per second (0: none)

    // --- hooks ---
    /// Joins the world's physics system, taking over the colliders at and below its object.
    void OnEnable() override;
    /// Leaves it; the colliders below fall back to a higher body or stand static.
    void OnDisable() override;

    // --- operations ---
    /// Changes the kind at once (a waiting character that starts walking becomes dynamic).
    void SetBodyType(RigidbodyType2D type);
    /// Switches continuous collision against moving bodies at once.
    void SetBullet(bool on);

private:
    void Refresh();
};

}  // namespace tf
