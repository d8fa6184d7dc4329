#pragma once
// The game's tuning values. Most are class-wide with fixed defaults; seven form the settings
// list that is saved, edited in the settings panel and applied on every start.
#include <array>
#include <cstdint>
#include <string>

#include "Codec/TrackedList.h"
#include "Platform/Engine.h"

class Settings : public tf::Component {
public:
    // --- class-wide values ---
    static inline int speed_person = 400;        ///< speed factor of the player and the follower
    static inline int speed_enemy = 300;         ///< speed factor of patrolling enemies
    static inline int time_PointWait_enemy = 2;  ///< seconds an enemy waits at each patrol point
    static inline int time_all = 99;             ///< seconds on the countdown when a run starts
    static inline int time_add_partner = 20;     ///< seconds added for each rescued character
    static inline int rankingListCountMax = 15;  ///< length limit of the ranking list
    static inline int cameraOrthoSize = 6;       ///< initial lens size; only builds the default list
    static inline int times_end = 7;             ///< finished runs from which the cheat button shows
    static inline int time_CGWait = 3;           ///< real seconds before the ending page's hint button
    static inline int Rate_disInLine = 10;       ///< the trail keeps at most this + 1 points
    static inline float trackUnit = 0.05f;       ///< movement input between two trail points
    static inline std::string disable_title = "？？？？？？　";
    static inline std::string attention_illegalityName = "名称只允许使用中英文数字，请重新命名。";
    static inline std::string attention_repeatedName = "该名称已被占用，请重新命名。";
    static inline tf::Vector2 avatar_normal{-20, -60};
    static inline tf::Vector2 avatar_down{0, -77};
    static inline std::array<std::string, 8> cg_charaNames{"ro_m", "va_m", "ro_s", "va_s", "ro_gb", "va_gb", "ro_b", "va_b"};

    static constexpr float time_TextWait = 0.02f;     ///< seconds between two typed steps
    static constexpr float time_SentenceWait = 2.0f;  ///< seconds a finished line stays

    static inline Settings* Instance = nullptr;

    // --- values of the object (scene data) ---
    int time_BoxWait = 40;         ///< layout units the talk box widens by per fixed step
    int boxWidth_start = 200;      ///< layout width the talk box starts widening from
    tf::Vector2 ranTime{};         ///< (min, max) seconds between random talks

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    /// The settings list built from the current class-wide values, in index order, each value
    /// added one by one (so it is stored with capacity 8 and counter 7).
    static TrackedList<int32_t> BuildSettingsList();
    /// Puts every class-wide value back to its default (a fresh start of the application).
    static void ResetDefaults();
};
