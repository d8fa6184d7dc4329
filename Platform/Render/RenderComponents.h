#pragma once
// Registers the world's drawing components by name for scene files: SpriteRenderer and
// Animator (Rigidbody2D is registered with the physics components).
namespace tf {
class ComponentRegistry;
void RegisterRenderComponents(ComponentRegistry& registry);
}  // namespace tf
