#pragma once
// A digest of the game's state, to see at a glance where two runs that should repeat part
// ways (`--state-hash`: a trace line "hash <16 hex digits>" every 60 frames).
//
// It covers, in this order: the world's game time and time scale; every active object that
// carries an enabled body, the player, the follower or an enemy (scenes in load order, objects
// depth first), each by its path, position and, with a body, its velocity and kind; the game
// state and the run's ending and loss flags; the protagonist, the team, the ready list, the
// items and the trail; the health and the hurt blink; the seconds left and used and whether
// the countdown runs. Floats count by their bits (a zero's sign aside), so a difference in
// the last bit shows.
#include <cstdint>
#include <string>

#include "Platform/World.h"

namespace app {

/// FNV-1a (64 bits) over the state listed above.
std::uint64_t HashGameState(const tf::World& world);

/// Traces "hash <16 lowercase hex digits>" of HashGameState at the end of every frame whose
/// number is a multiple of `every` (after the late update, before the frame's destroys).
class StateHashTrace : public tf::FrameSystem {
public:
    explicit StateHashTrace(long every = 60) : every_(every) {}
    void Render(tf::World& world) override;

private:
    long every_;
};

/// The hash as a trace line's argument: 16 lowercase hex digits.
std::string HashText(std::uint64_t hash);

}  // namespace app
