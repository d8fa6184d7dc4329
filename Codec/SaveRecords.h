#pragma once
// The records the save store keeps in its files. Field order is declaration
// order, which is also the member order written to the files.

#include <cstdint>
#include <string>
#include <utility>

#include "Codec/TrackedList.h"

/// One ranking entry.
struct PlayerData {
    std::string playerID;   // name typed by the player (UTF-8)
    int32_t charaNum = 0;   // characters rescued, protagonist not counted
    int32_t costTime = 0;   // seconds the run used
    std::string worldTime;  // "HH:mm　MM/dd" local time the entry was made (UTF-8)
    bool hasBook = false;   // the run ended with the book in hand

    /// Empty name, zero counts, empty worldTime, no book.
    PlayerData() = default;

    /// Copies the four values and stamps worldTime from the local clock now
    /// (see FormatWorldTime).
    PlayerData(int32_t charaNum, int32_t costTime, std::string playerID, bool hasBook);

    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

/// A saved list of ints ("savedEndings", "settingsData").
struct IntListData {
    TrackedList<int32_t> list;

    /// Empty list.
    IntListData() = default;
    /// Keeps `list` (moved in, not copied element by element).
    explicit IntListData(TrackedList<int32_t> list) : list(std::move(list)) {}

    friend bool operator==(const IntListData&, const IntListData&) = default;
};

/// The saved ranking, best entry first ("rankingListData").
struct RankingListData {
    TrackedList<PlayerData> list;

    /// Empty ranking.
    RankingListData() = default;
    /// Keeps `list` (moved in).
    explicit RankingListData(TrackedList<PlayerData> list) : list(std::move(list)) {}

    friend bool operator==(const RankingListData&, const RankingListData&) = default;
};

/// The personal best run ("savedata").
struct SaveData {
    TrackedList<int32_t> endings;     // carried in the file, never filled
    TrackedList<std::string> charas;  // team of the best run, protagonist included
    int32_t time = 0;                 // seconds of the best run; 9999 = no run yet
    bool hasBook = false;             // the best run ended with the book

    /// Empty lists, time 0, no book.
    SaveData() = default;
    /// Sets endings, charas, time and hasBook in that order; the lists are moved in.
    SaveData(TrackedList<int32_t> ints, TrackedList<std::string> strs, int32_t num, bool hasBook)
        : endings(std::move(ints)), charas(std::move(strs)), time(num), hasBook(hasBook) {}

    friend bool operator==(const SaveData&, const SaveData&) = default;
};
