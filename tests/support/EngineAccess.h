#pragma once
// The tests' one way into engine calls that game code cannot reach: each stands in for the
// engine's own caller (the physics system's trigger events, the event system's input
// step), so a test can play that part without the whole service.
// Engine headers name this struct in their passkeys; nothing outside tests/ defines it.
#include <vector>

#include "Platform/Input/Input.h"
#include "Platform/World.h"

namespace tf::test {

struct EngineAccess {
    /// What the physics system does after a step: `phase` to the active and enabled
    /// components of `self`, told of `other`.
    static void SendTrigger(World& world, TriggerPhase phase, GameObject& self, GameObject& other) {
        world.SendTrigger(TriggerKey{}, phase, self, other);
    }
    /// The start of the input step: pad events applied, the others handed back unapplied.
    static std::vector<InputEvent> BeginInputFrame(Input& input) { return input.BeginFrame(InputFrameKey{}); }
    /// The input step in full, without routing: every event pushed since the last one applied.
    static void RunInputStep(Input& input) {
        for (const InputEvent& e : input.BeginFrame(InputFrameKey{})) input.Apply(InputFrameKey{}, e);
    }
};

}  // namespace tf::test
