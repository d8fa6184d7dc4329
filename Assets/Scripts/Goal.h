#pragma once
// The exit of the building. The player's body walking in during play ends the run: whoever
// still waits on the ready list joins first, then the ending follows from the team and the
// book (GetEndID).
#include "Platform/Engine.h"

class Goal : public tf::Component {
public:
    // --- hooks ---
    /// Only the player's own body ("Player"), and only during play: after the run has ended
    /// the exit does nothing.
    void OnTriggerEnter(const tf::Trigger& other) override;

    // --- operations ---
    /// The ending the team and the book give, n being the team's size (ro_m included):
    /// 3 for 洛岚 and 瓦棠 alone, 4 with 瓦棠 and fewer than all eight, 2 without 瓦棠,
    /// 5 for all eight with the book, 0 for all eight without it.
    static int GetEndID(const tf::World& world);
};
