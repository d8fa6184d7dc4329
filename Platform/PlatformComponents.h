#pragma once
// Registers the engine's own component types for scene files: AudioSource, VirtualCamera,
// BoxCollider2D and PolygonCollider2D, with the fields described in Assets/Scenes/README.md.
namespace tf {
class ComponentRegistry;

void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace tf
