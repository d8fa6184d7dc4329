#pragma once
// What a world keeps between runs: the saves as read and written, the tuning values the
// settings list sets, the ending texts, the player's preferences and the arcade flag. One per
// world (World::Part), made with the values a fresh start of the application has, so a new
// world (a test's, a second one in the process) starts clean. Grouped by the class that owns
// each field, under that class's field names.
#include <cstdint>
#include <vector>

#include "Assets/Scripts/Ending.h"
#include "Assets/Scripts/Preferences.h"
#include "Codec/SaveRecords.h"
#include "Codec/TrackedList.h"
#include "Platform/Engine.h"

struct KeptState {
    /// SaveManager's: what the five save files hold.
    struct Saves {
        TrackedList<PlayerData> playerDataList;  ///< the ranking, best first
        ::SaveData saveData;                     ///< the personal best run
        TrackedList<int32_t> saveEndings;        ///< endings reached, first time order
        int32_t times_end = 0;                   ///< endings recorded, repeats included
        IntListData settingsData;                ///< the seven settings values
        int32_t timesEndStored_ = 0;             ///< the counter as this copy last read or wrote it in its file
    };
    /// Settings' tuning values; the first seven form the saved settings list.
    struct SettingsValues {
        int speed_person = 400;        ///< speed factor of the player and the follower
        int speed_enemy = 300;         ///< speed factor of patrolling enemies
        int time_PointWait_enemy = 2;  ///< seconds an enemy waits at each patrol point
        int time_all = 99;             ///< seconds on the countdown when a run starts
        int time_add_partner = 20;     ///< seconds added for each rescued character
        int rankingListCountMax = 15;  ///< length limit of the ranking list
        int cameraOrthoSize = 6;       ///< initial lens size; only builds the default list
        int times_end = 7;             ///< finished runs from which the cheat button shows
        int time_CGWait = 3;           ///< real seconds before the ending page's hint button
        int Rate_disInLine = 10;       ///< the trail keeps at most this + 1 points
        float trackUnit = 0.05f;       ///< movement input between two trail points
    };
    /// EndingShow's: the ending texts, read once by the first ending page.
    struct Endings {
        std::vector<Ending> list_endingTexts;
    };
    /// GameManager's.
    struct Game {
        bool isArcade = false;  ///< arcade version; never saved
    };

    Saves saves;
    SettingsValues settings;
    Endings endings;
    Preferences preferences;  ///< the choices in force; the defaults until loaded
    Game game;
};

/// The world's kept state.
inline KeptState& Kept(tf::World& world) { return world.Part<KeptState>(); }
inline const KeptState& Kept(const tf::World& world) { return world.Part<KeptState>(); }
