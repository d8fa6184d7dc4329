#pragma once
// Registers the world's drawing components by name for scene files: SpriteRenderer,
// Animator, and the physics body's data, Rigidbody2D.
namespace tf {
class ComponentRegistry;
void RegisterRenderComponents(ComponentRegistry& registry);
}  // namespace tf
