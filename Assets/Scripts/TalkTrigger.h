#pragma once
// A talk area of a floor: when the player walks in it plays one variant of its talk, the one
// for the last listed character who is in the team ("area_lift" plays "area_lift0" for 洛岚
// alone, "area_lift1" once 瓦棠 is with her). Each variant plays once a run (the talk box's
// rule); once the player holds `itemID_return` the area stays silent.
#include <string>
#include <vector>

#include "Assets/Scripts/Enums.h"
#include "Platform/Engine.h"

class TalkTrigger : public tf::Component {
public:
    // --- scene data ---
    std::string list_talkDataID;            ///< the base talk id (one id despite the name); empty: the area does nothing
    std::vector<CharaID> list_talkCharaID;  ///< characters choosing the variant, by their index
    std::string itemID_return;              ///< an item id; while the player holds it the area is silent. Empty: none

    // --- state ---
    int times = 0;  ///< the variant chosen last; kept when nobody listed is in the team

    // --- hooks ---
    /// Only the player's own body ("Player") counts: the follower and the guards walk through.
    void OnTriggerEnter(const tf::Trigger& other) override;

    // --- operations ---
    /// The talk id the area plays now, choosing the variant (and so updating `times`); empty
    /// when the area is silent.
    std::string ChooseTalk();
};
