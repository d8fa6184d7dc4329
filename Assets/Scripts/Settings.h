#pragma once
// The game's tuning values. Most are class-wide with fixed defaults; seven form the settings
// list that is saved, edited in the settings panel and applied on every start.
#include <array>
#include <cstdint>
#include <string>

#include "Codec/TrackedList.h"
#include "Platform/Engine.h"

/// The defaults of Settings' class-wide numbers, written once: the values start from them and
/// Settings::ResetDefaults puts them back.
struct SettingsDefaults {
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

class Settings : public tf::Component {
public:
    // --- class-wide values (their meaning and defaults: SettingsDefaults) ---
    static inline int speed_person = SettingsDefaults{}.speed_person;
    static inline int speed_enemy = SettingsDefaults{}.speed_enemy;
    static inline int time_PointWait_enemy = SettingsDefaults{}.time_PointWait_enemy;
    static inline int time_all = SettingsDefaults{}.time_all;
    static inline int time_add_partner = SettingsDefaults{}.time_add_partner;
    static inline int rankingListCountMax = SettingsDefaults{}.rankingListCountMax;
    static inline int cameraOrthoSize = SettingsDefaults{}.cameraOrthoSize;
    static inline int times_end = SettingsDefaults{}.times_end;
    static inline int time_CGWait = SettingsDefaults{}.time_CGWait;
    static inline int Rate_disInLine = SettingsDefaults{}.Rate_disInLine;
    static inline float trackUnit = SettingsDefaults{}.trackUnit;
    static inline std::string disable_title = "？？？？？？　";
    static inline std::string attention_illegalityName = "名称只允许使用中英文数字，请重新命名。";
    static inline std::string attention_repeatedName = "该名称已被占用，请重新命名。";
    static inline tf::Vector2 avatar_normal{-20, -60};
    static inline tf::Vector2 avatar_down{0, -77};
    static inline std::array<std::string, 8> cg_charaNames{"ro_m", "va_m", "ro_s", "va_s", "ro_gb", "va_gb", "ro_b", "va_b"};

    static constexpr float time_TextWait = 0.02f;     ///< seconds between two typed steps
    static constexpr float time_SentenceWait = 2.0f;  ///< seconds a finished line stays

    // --- values of the object (scene data) ---
    int time_BoxWait = 40;         ///< layout units the talk box widens by per fixed step
    int boxWidth_start = 200;      ///< layout width the talk box starts widening from
    tf::Vector2 ranTime{};         ///< (min, max) seconds between random talks

    /// The settings list built from the current class-wide values, in index order, each value
    /// added one by one (so it is stored with capacity 8 and counter 7).
    static TrackedList<int32_t> BuildSettingsList();
    /// Puts every class-wide number back to its default (a fresh start of the application);
    /// the texts and positions below them are never changed.
    static void ResetDefaults();
};
