#pragma once

#include <array>
#include <ostream>
#include <string_view>

namespace twofloors::assets_tests {

enum class Role {
    Music,      // looping BGM
    OneShot,    // effect played once
    LoopEffect, // effect the game repeats back to back
};

struct ExpectedClip {
    std::string_view name; // as the game loads it: folder and file name, no extension
    Role role;
    double minSeconds;
    double maxSeconds;
};

// Readable names in failure messages instead of a byte dump.
inline void PrintTo(const ExpectedClip& clip, std::ostream* out) { *out << clip.name; }

inline constexpr std::array kExpectedClips = {
    ExpectedClip{"BGM/velun_menu", Role::Music, 20.0, 60.0},
    ExpectedClip{"BGM/velun_play", Role::Music, 20.0, 60.0},
    ExpectedClip{"BGM/velun_win", Role::Music, 20.0, 60.0},
    ExpectedClip{"BGM/velun_fail", Role::Music, 20.0, 60.0},
    ExpectedClip{"BGM/velun_blackstart", Role::Music, 20.0, 60.0},
    ExpectedClip{"SE/yes", Role::OneShot, 0.1, 1.0},
    ExpectedClip{"SE/no", Role::OneShot, 0.1, 1.0},
    ExpectedClip{"SE/elevator", Role::OneShot, 1.0, 1.5},
    ExpectedClip{"SE/ding", Role::OneShot, 0.2, 1.5},
    ExpectedClip{"SE/hint", Role::OneShot, 0.2, 1.5},
    ExpectedClip{"SE/fly", Role::OneShot, 0.8, 1.5},
    ExpectedClip{"SE/hurt", Role::OneShot, 0.15, 1.0},
    ExpectedClip{"SE/openDoor", Role::OneShot, 0.3, 1.5},
    ExpectedClip{"SE/closeDoor", Role::OneShot, 0.3, 1.5},
    // Replayed for every typed character, so it must be over before the next one.
    ExpectedClip{"SE/text", Role::OneShot, 0.04, 0.06},
    ExpectedClip{"SE/walk", Role::LoopEffect, 0.5, 1.0},
};

} // namespace twofloors::assets_tests
