#pragma once
// The player's own choices of sound and text: the music and effects volumes (0 to 100 %, each
// with a mute) and the text speed, kept in a file of the game's own beside the saves
// ("preferences.json", JSON), never in the five save files. Written whole and atomically at
// every change; a file that cannot be read is set aside as a damaged save is, and the
// defaults are used.
#include <string>
#include <string_view>

#include "Platform/Engine.h"

enum class TextSpeed { slow, normal, fast };

struct Preferences {
    static constexpr const char* kFileName = "preferences.json";
    static constexpr int kVolumeStep = 10;  ///< percent per press of - or +

    int music = 100;    ///< percent, 0..100
    int effects = 100;  ///< percent, 0..100
    bool musicMuted = false;
    bool effectsMuted = false;
    TextSpeed textSpeed = TextSpeed::normal;

    /// Gain of the music and of the effects, 0..1 (0 while muted).
    float MusicGain() const { return musicMuted ? 0.0f : music / 100.0f; }
    float EffectsGain() const { return effectsMuted ? 0.0f : effects / 100.0f; }
    /// What the talk box's wait after each typed step is multiplied by: slow types at half
    /// the speed, fast at twice.
    float TextWaitFactor() const;

    /// "slow", "normal", "fast".
    static std::string_view SpeedName(TextSpeed speed);
    /// A volume as the trace writes it: "80", or "80-muted".
    static std::string VolumeWords(int percent, bool muted);

    /// The file's JSON text.
    std::string ToJson() const;
    /// Reads the JSON text; throws std::runtime_error naming the field that is wrong.
    static Preferences FromJson(std::string_view text);

    /// Reads the file from `folder`: no file gives the defaults; a damaged one is set aside
    /// (logged, naming the file, the field and where it went) and gives the defaults too.
    static Preferences Load(const tf::DataFolder& folder);
    /// Writes the file atomically; traces "prefs saved <music> <effects> <text speed>" once
    /// written, logs an error line with the reason otherwise.
    bool Save(const tf::DataFolder& folder) const;

    bool operator==(const Preferences&) const = default;
};
