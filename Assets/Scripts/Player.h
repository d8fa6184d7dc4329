#pragma once
// The player. This first form holds the team and item lists that the save store reads; the
// movement, trail and team rules come with the world work.
#include <string>

#include "Assets/Scripts/Enums.h"
#include "Codec/TrackedList.h"
#include "Platform/Engine.h"

class Player : public tf::Component {
public:
    static inline TrackedList<std::string> list_charaIDinTeam{"ro_m"};  ///< the team, protagonist first
    static inline TrackedList<std::string> itemList;                    ///< items held

    /// True when the player holds `item`.
    static bool IncludeThisItem(ItemID item) { return itemList.Contains(std::string(ToText(item))); }
};
