#pragma once
// A way to the other floor (the elevators). The player's body walking in during play, while
// no fade runs, rings the elevator and switches floors; the player arrives at `pos` facing
// `drt` in the floor `sceneName`.
#include "Assets/Scripts/Enums.h"
#include "Platform/Engine.h"

class Portal : public tf::Component {
public:
    // --- scene data ---
    SceneName sceneName = SceneName::Floor1;  ///< the floor to go to (the scene reader refuses the menu)
    tf::Vector3 pos{};                        ///< where the player is placed there, world units
    tf::Vector2 drt{0, -1};                   ///< the facing the player has there

    // --- hooks ---
    /// Only the player's own body ("Player"), only in play and never during a fade: a floor
    /// switch already under way is not asked for twice.
    void OnTriggerEnter(const tf::Trigger& other) override;
};
