#pragma once
// Registers the engine's own component types for scene files: AudioSource, VirtualCamera and
// the physics components (Physics/PhysicsComponents.h), with the fields described in
// Assets/Scenes/README.md.
namespace tf {
class ComponentRegistry;

void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace tf
