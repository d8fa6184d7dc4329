#pragma once
// A 2D physics body as behaviours see it: its velocity and its kind. Behaviours set the
// velocity; the physics system moves the body by it on every fixed step (without a physics
// system in the world nothing integrates it, and the object stays where it is).
#include "Platform/Component.h"
#include "Platform/EnumNames.h"
#include "Platform/Math.h"

namespace tf {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

template <>
struct EnumNames<RigidbodyType2D> {
    static constexpr std::array<std::string_view, 3> names{"Dynamic", "Kinematic", "Static"};
};

class Rigidbody2D : public Component {
public:
    Vector2 velocity{};  ///< world units per second
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
};

}  // namespace tf
