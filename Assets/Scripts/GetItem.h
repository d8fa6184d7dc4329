#pragma once
// An item lying in a floor (the only one is the book): the player's body picks it up on
// touch, in any game state. The item goes into the player's item list, the profile bar shows
// it, its talk plays (the talk named after the item), a hint sounds and the pick-up is gone.
#include "Assets/Scripts/Enums.h"
#include "Platform/Engine.h"

class GetItem : public tf::Component {
public:
    // --- scene data ---
    ItemID itemID = ItemID::book;  ///< which item this pick-up gives

    // --- hooks ---
    /// Only the player's own body ("Player") picks it up.
    void OnTriggerEnter(const tf::Trigger& other) override;
};
