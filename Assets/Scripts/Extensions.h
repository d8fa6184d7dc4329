#pragma once
// Small helpers shared by the game's behaviours.
#include "Assets/Scripts/Enums.h"
#include "Codec/SaveRecords.h"

class Extensions {
public:
    /// The number of declared values of the enumeration T (5 for UIPage).
    template <class T>
    static constexpr int GetEnumCount() {
        return tf::EnumCount<T>();
    }

    /// True when run `data_this` ranks strictly above `data_ori`: a higher score (characters
    /// rescued, plus one for the book), or the same score in fewer seconds. Equal score and
    /// equal time rank neither above the other, so a tie never displaces an entry.
    static bool CompareScore(const PlayerData& data_this, const PlayerData& data_ori) {
        const int s_this = data_this.charaNum + (data_this.hasBook ? 1 : 0);
        const int s_ori = data_ori.charaNum + (data_ori.hasBook ? 1 : 0);
        if (s_this != s_ori) return s_this > s_ori;
        return data_this.costTime < data_ori.costTime;
    }
};
