#include "Platform/Render/AnimatorController.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Platform/Log.h"
#include "Platform/Resources.h"

namespace tf {

const std::string& AnimationClip::FrameAt(float seconds) const {
    static const std::string none;
    if (frames.empty()) return none;
    const auto n = static_cast<long>(frames.size());
    long i = fps > 0 ? static_cast<long>(std::floor(seconds * fps)) : 0;
    i = loop ? ((i % n) + n) % n : std::min(std::max(i, 0L), n - 1);
    return frames[static_cast<size_t>(i)];
}

const AnimationClip* AnimatorControllerData::Find(std::string_view state) const {
    const auto it = clips.find(state);
    return it == clips.end() ? nullptr : &it->second;
}

AnimatorControllerData ParseAnimatorController(std::string_view text) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error("not a JSON object");
    AnimatorControllerData d;
    if (j.contains("pixelsPerUnit")) d.pixelsPerUnit = j.at("pixelsPerUnit").get<float>();
    if (j.contains("pivot")) {
        const auto& p = j.at("pivot");
        if (!p.is_array() || p.size() != 2) throw std::runtime_error("pivot: expected [x, y]");
        d.pivot = {p[0].get<float>(), p[1].get<float>()};
    }
    if (!j.contains("clips") || !j.at("clips").is_object()) throw std::runtime_error("clips: expected an object");
    for (const auto& [name, c] : j.at("clips").items()) {
        AnimationClip clip;
        if (!c.is_object() || !c.contains("frames") || !c.at("frames").is_array())
            throw std::runtime_error("clips." + name + ": expected {\"frames\": [...]}");
        clip.fps = c.value("fps", 8.0f);
        clip.loop = c.value("loop", true);
        for (const auto& f : c.at("frames")) clip.frames.push_back(f.get<std::string>());
        d.clips.emplace(name, std::move(clip));
    }
    return d;
}

std::shared_ptr<const AnimatorControllerData> LoadAnimatorController(const Resources& resources, std::string_view path) {
    static std::map<std::string, std::shared_ptr<const AnimatorControllerData>, std::less<>> cache;
    const std::string key = resources.root() + "|" + std::string(path);
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    const auto text = resources.LoadText(path);
    if (!text) {
        Log::Error("animation controller not found: " + std::string(path));
        return nullptr;
    }
    try {
        auto data = std::make_shared<const AnimatorControllerData>(ParseAnimatorController(*text));
        cache.emplace(key, data);
        return data;
    } catch (const std::exception& e) {
        Log::Error(std::string(path) + ": " + e.what());
        return nullptr;
    }
}

}  // namespace tf
