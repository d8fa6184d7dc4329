/*
 * Converts the player's settings to and from JSON text and keeps that text as one file in the data
 * folder. Reading is strict inside and forgiving outside: FromJson throws on the first wrong
 * field, while Load catches that, sets the file aside and returns defaults. Save reports failure
 * through its result and the log instead of throwing. SpeedName supplies the speed words for both
 * the file and the trace, and FromJson must accept the same words.
 */
#include "Assets/Scripts/Preferences.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

// A multiplier for waits: 0.1 s becomes 0.2 s at slow and 0.05 s at fast. Normal, like a value
// outside the enum, leaves the switch and gives 1.
float Preferences::TextWaitFactor() const {
    switch (textSpeed) {
        case TextSpeed::slow: return 2.0f;
        case TextSpeed::fast: return 0.5f;
        case TextSpeed::normal: break;
    }
    return 1.0f;
}

std::string_view Preferences::SpeedName(TextSpeed speed) {
    switch (speed) {
        case TextSpeed::slow: return "slow";
        case TextSpeed::fast: return "fast";
        case TextSpeed::normal: break;
    }
    return "normal";
}

// Muting keeps the number, so 80 muted reads "80-muted".
std::string Preferences::VolumeWords(int percent, bool muted) {
    return std::to_string(percent) + (muted ? "-muted" : "");
}

std::string Preferences::ToJson() const {
    // The ordered type writes the fields as listed here; plain json would sort them by name.
    const nlohmann::ordered_json j{{"music", music},
                                   {"musicMuted", musicMuted},
                                   {"effects", effects},
                                   {"effectsMuted", effectsMuted},
                                   {"textSpeed", SpeedName(textSpeed)}};
    return j.dump(2) + "\n";
}

Preferences Preferences::FromJson(std::string_view text) {
    nlohmann::json j;
    try {
        j = tf::ParseJsonData(text);
    } catch (const std::exception& e) {
        // Rethrown with the same text, so a parse failure and a bad field reach the caller as one
        // exception type.
        throw std::runtime_error(e.what());
    }
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    // Filled field by field; a throw discards it whole, so no half-read settings get out.
    Preferences p;
    // A field left out keeps its default (a file from an older build); one that is there
    // must be right.
    const auto volume = [&](const char* name, int& out) {
        if (!j.contains(name)) return;
        const auto& v = j[name];
        // The type is tested first, so 50.0 is refused, and the range is checked before narrowing
        // to int.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 100)
            throw std::runtime_error(std::string("field \"") + name + "\": expected a whole number from 0 to 100");
        out = v.get<int>();
    };
    const auto flag = [&](const char* name, bool& out) {
        if (!j.contains(name)) return;
        if (!j[name].is_boolean()) throw std::runtime_error(std::string("field \"") + name + "\": expected true or false");
        out = j[name].get<bool>();
    };
    volume("music", p.music);
    volume("effects", p.effects);
    flag("musicMuted", p.musicMuted);
    flag("effectsMuted", p.effectsMuted);
    if (j.contains("textSpeed")) {
        const auto& v = j["textSpeed"];
        const std::string s = v.is_string() ? v.get<std::string>() : std::string();
        if (s == "slow") p.textSpeed = TextSpeed::slow;
        else if (s == "normal") p.textSpeed = TextSpeed::normal;
        else if (s == "fast") p.textSpeed = TextSpeed::fast;
        else throw std::runtime_error("field \"textSpeed\": expected \"slow\", \"normal\" or \"fast\"");
    }
    return p;
}

Preferences Preferences::Load(const tf::DataFolder& folder) {
    // A missing file is no error: defaults, with nothing logged.
    if (!folder.Exists(kFileName)) return {};
    std::string why;
    // A failed read and a failed parse both leave their reason in `why` and fall through to the
    // same handling below.
    if (const auto bytes = folder.Read(kFileName, &why, tf::kSaveFile)) {
        try {
            return FromJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        } catch (const std::exception& e) {
            why = e.what();
        }
    }
    // Kept beside for whoever wants to look, as a damaged save is; the game plays on.
    std::string whyNotMoved;
    const std::string aside = folder.SetAside(kFileName, &whyNotMoved);
    tf::Log::Error("设置文件无法读取（" + folder.Join(kFileName) + "）: " + why +
                   (aside.empty() ? "；文件无法移开: " + whyNotMoved : "；已移到 " + aside) + "，改用默认值");
    return {};
}

bool Preferences::Save(const tf::DataFolder& folder) const {
    const std::string text = ToJson();
    std::string why;
    if (!folder.WriteAtomically(kFileName, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, &why)) {
        tf::Log::Error("设置无法保存（" + folder.Join(kFileName) + "）: " + why);
        return false;
    }
    // Traced only once the write has succeeded, for example "saved 80-muted 100 normal".
    tf::Trace::Event("prefs", "saved " + VolumeWords(music, musicMuted) + " " + VolumeWords(effects, effectsMuted) + " " +
                                  std::string(SpeedName(textSpeed)));
    return true;
}
