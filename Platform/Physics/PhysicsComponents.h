#pragma once
// Scene registration of the physics components (fields in Assets/Scenes/README.md). Values are
// checked as they are read; a bad one stops the load with the file, the object and the field.
namespace tf {

class ComponentRegistry;

/// Rigidbody2D, BoxCollider2D, CircleCollider2D, PolygonCollider2D, EdgeCollider2D and
/// Physics2DSettings.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace tf
