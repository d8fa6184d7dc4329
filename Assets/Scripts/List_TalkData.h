#pragma once
// The lines of one talk resource, in the order they are played.
#include <vector>

#include "Assets/Scripts/TalkData.h"

struct List_TalkData {
    std::vector<TalkData> list;
};
