#pragma once
// Small helpers shared by the game's behaviours.
#include "Assets/Scripts/Enums.h"

class Extensions {
public:
    /// The number of declared values of the enumeration T (5 for UIPage).
    template <class T>
    static constexpr int GetEnumCount() {
        return tf::EnumCount<T>();
    }
};
