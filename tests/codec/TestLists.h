#pragma once
// Lists built the way the game builds them: one Add() per element.

#include <string>
#include <vector>

#include "Codec/SaveRecords.h"

namespace codec_test {

template <class T>
TrackedList<T> Added(const std::vector<T>& values) {
    TrackedList<T> list;
    for (const T& value : values) list.Add(value);
    return list;
}

inline std::vector<int32_t> Iota(int count, int32_t first = 1) {
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(first + i);
    return values;
}

/// A ranking entry with a fixed worldTime, so tests do not depend on the clock.
inline PlayerData Entry(std::string id, int32_t charaNum, int32_t costTime, std::string worldTime, bool hasBook) {
    PlayerData entry;
    entry.playerID = std::move(id);
    entry.charaNum = charaNum;
    entry.costTime = costTime;
    entry.worldTime = std::move(worldTime);
    entry.hasBook = hasBook;
    return entry;
}

inline std::vector<PlayerData> Entries(int count) {
    std::vector<PlayerData> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back(Entry("player" + std::to_string(i), i % 8, 100 + i, "12:0" + std::to_string(i % 10) + "\u300005/20",
                                i % 2 == 0));
    }
    return entries;
}

}  // namespace codec_test
