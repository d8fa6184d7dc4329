#pragma once
// The game's tuning values: the fixed texts and positions here, the numbers in the world's
// kept state, seven of which form the settings list that is saved, edited in the settings
// panel and applied on every start.
#include <array>
#include <cstdint>
#include <string>

#include "Assets/Scripts/KeptState.h"
#include "Codec/TrackedList.h"
#include "Platform/Engine.h"

class Settings : public tf::Component {
public:
    // The tuning values live in the world's kept state (KeptState::SettingsValues); these
    // never change.
    static inline const std::string disable_title = "？？？？？？　";
    static inline const std::string attention_illegalityName = "名称只允许使用中英文数字，请重新命名。";
    static inline const std::string attention_repeatedName = "该名称已被占用，请重新命名。";
    static constexpr tf::Vector2 avatar_normal{-20, -60};
    static constexpr tf::Vector2 avatar_down{0, -77};
    static inline const std::array<std::string, 8> cg_charaNames{"ro_m", "va_m", "ro_s", "va_s", "ro_gb", "va_gb", "ro_b", "va_b"};

    static constexpr float time_TextWait = 0.02f;     ///< seconds between two typed steps
    static constexpr float time_SentenceWait = 2.0f;  ///< seconds a finished line stays

    // --- values of the object (scene data) ---
    int time_BoxWait = 40;         ///< layout units the talk box widens by per fixed step
    int boxWidth_start = 200;      ///< layout width the talk box starts widening from
    tf::Vector2 ranTime{};         ///< (min, max) seconds between random talks

    /// The settings list built from the world's current tuning values, in index order, each
    /// value added one by one (so it is stored with capacity 8 and counter 7).
    static TrackedList<int32_t> BuildSettingsList(const tf::World& world);
};
