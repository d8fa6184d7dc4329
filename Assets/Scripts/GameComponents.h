#pragma once
// Registers every behaviour of the game, and the engine components its scenes use, with the
// fields scene files may set, by name.
namespace tf {
class ComponentRegistry;
}

void RegisterGameComponents(tf::ComponentRegistry& registry);
