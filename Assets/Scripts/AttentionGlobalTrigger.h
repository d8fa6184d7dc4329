#pragma once
// A notice area of a floor, near the exit: when the player walks in during play it opens the
// notice window (AttentionGlobal). Opening marks the run (isExitTriggered), and
// only a new run clears the mark, so the notice opens at most once per run, whichever notice
// area is entered first.
//
// Scene set-up: an object with a BoxCollider2D (isTrigger, layer "Trigger") and this behaviour;
// no body of its own.
#include "Platform/Engine.h"

class AttentionGlobalTrigger : public tf::Component {
public:
    // --- hooks ---
    /// Only the player's own body ("Player") counts: the follower and the guards walk through.
    void OnTriggerEnter(const tf::Trigger& other) override { TryOpen(other); }
    /// A player who was placed inside the area during a screen fade gets the notice as soon as
    /// the fade has ended.
    void OnTriggerStay(const tf::Trigger& other) override { TryOpen(other); }

private:
    /// Opens the notice for the player in play, once per run, never during a screen fade: the
    /// paused game would hold the fade, and its cover, for ever.
    void TryOpen(const tf::Trigger& other);
};
