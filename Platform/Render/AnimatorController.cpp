/*
 * Turns controller JSON into clips, shares the parsed result and picks the frame for a given time.
 * LoadAnimatorController reads the text and passes it to ParseAnimatorController, which throws on
 * the first problem; the load turns that into a null result with a reason. A controller that
 * parses goes into a cache that later loads answer from. CheckAnimatorControllerResource builds on
 * the load, then looks for the file of every frame.
 */
#include "Platform/Render/AnimatorController.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Platform/ComponentRegistry.h"
#include "Platform/DataJson.h"
#include "Platform/Log.h"
#include "Platform/Resources.h"
#include "Platform/World.h"

namespace tf {

const std::string& AnimationClip::FrameAt(float seconds) const {
    // Static because the caller gets a reference, which must outlive this call.
    static const std::string none;
    if (frames.empty()) return none;
    const auto n = static_cast<long>(frames.size());
    // Floor rather than truncation keeps times below zero in step: at 8 fps, -0.05 s gives -1,
    // where truncation would give 0. An fps of 0 stays on frame 0.
    long i = fps > 0 ? static_cast<long>(std::floor(seconds * fps)) : 0;
    // With 4 frames, -1 % 4 is -1 in C++, so adding 4 before the second % gives 3, the last frame.
    // A clip that does not loop clamps instead: 9 gives 3, -1 gives 0.
    i = loop ? ((i % n) + n) % n : std::min(std::max(i, 0L), n - 1);
    return frames[static_cast<size_t>(i)];
}

const AnimationClip* AnimatorControllerData::Find(std::string_view state) const {
    const auto it = clips.find(state);
    return it == clips.end() ? nullptr : &it->second;
}

namespace {
// A number a float holds, at least `low`: a controller's values are all positive sizes and rates.
float Number(const nlohmann::json& v, const std::string& what, float low) {
    if (!v.is_number()) throw std::runtime_error(what + ": expected a number, found " + v.type_name());
    const double d = v.get<double>();
    // Written as a negated range test so that a NaN fails too.
    if (!(d >= low && d <= 1e6))
        throw std::runtime_error(what + ": " + v.dump() + " is out of range (" + std::to_string(static_cast<int>(low)) +
                                 " to 1000000)");
    return static_cast<float>(d);
}
}  // namespace

AnimatorControllerData ParseAnimatorController(std::string_view text) {
    const nlohmann::json j = ParseJsonData(text);  // JsonDataError (a std::exception) says where
    if (!j.is_object()) throw std::runtime_error("expected a JSON object");
    AnimatorControllerData d;
    if (j.contains("pixelsPerUnit")) d.pixelsPerUnit = Number(j.at("pixelsPerUnit"), "pixelsPerUnit", 1);
    if (j.contains("pivot")) {
        const auto& p = j.at("pivot");
        if (!p.is_array() || p.size() != 2) throw std::runtime_error("pivot: expected [x, y]");
        d.pivot = {Number(p[0], "pivot", -1e6f), Number(p[1], "pivot", -1e6f)};
    }
    if (!j.contains("clips") || !j.at("clips").is_object()) throw std::runtime_error("clips: expected an object");
    for (const auto& [name, c] : j.at("clips").items()) {
        AnimationClip clip;
        if (!c.is_object() || !c.contains("frames") || !c.at("frames").is_array())
            throw std::runtime_error("clips." + name + ": expected {\"frames\": [...]}");
        // The low bound of 0 allows a clip that stays on its first frame.
        if (c.contains("fps")) clip.fps = Number(c.at("fps"), "clips." + name + ".fps", 0);
        clip.loop = c.value("loop", true);
        for (const auto& f : c.at("frames")) {
            if (!f.is_string()) throw std::runtime_error("clips." + name + ".frames: expected sprite paths");
            clip.frames.push_back(f.get<std::string>());
        }
        d.clips.emplace(name, std::move(clip));
    }
    return d;
}

std::shared_ptr<const AnimatorControllerData> LoadAnimatorController(const Resources& resources, std::string_view path,
                                                                     std::string* why) {
    // Only successes are stored: a failed load is tried again on the next call, but a cached file
    // is not reread after an edit. The root is part of the key so that one path under two resource
    // folders gets two entries.
    static std::map<std::string, std::shared_ptr<const AnimatorControllerData>, std::less<>> cache;
    const std::string key = resources.root() + "|" + std::string(path);
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    auto fail = [&](const std::string& reason) -> std::shared_ptr<const AnimatorControllerData> {
        if (why) *why = reason;
        else Log::Error(reason);
        return nullptr;
    };
    std::string problem;
    const auto text = resources.LoadText(path, kAnimatorFile, &problem);
    if (!text) {
        // A path that resolves to no file gets its own message; otherwise the reason LoadText gave
        // is passed on.
        if (resources.FindFile(path).empty())
            return fail("no animation controller \"" + std::string(path) + "\" (no file " + std::string(path) +
                        ".json under " + resources.root() + ")");
        return fail(problem);
    }
    const std::string file = resources.FindFile(path);
    try {
        auto data = std::make_shared<const AnimatorControllerData>(ParseAnimatorController(*text));
        cache.emplace(key, data);
        return data;
    } catch (const std::exception& e) {
        return fail(file + ": " + e.what());
    }
}

void CheckAnimatorControllerResource(const std::string& path, FieldContext& ctx) {
    if (path.empty()) return;
    std::string why;
    const auto controller = LoadAnimatorController(ctx.world.resources(), path, &why);
    // The loop below dereferences the controller, so this relies on Fail not returning.
    if (!controller) ctx.Fail(why);
    // A frame naming no image would show nothing; say so now, not as a blank character.
    const std::string file = ctx.world.resources().FindFile(path);
    for (const auto& [state, clip] : controller->clips)
        for (const std::string& frame : clip.frames)
            if (ctx.world.resources().FindFile(frame).empty())
                ctx.Fail(file + ": clips." + state + ": no sprite \"" + frame + "\"");
}

}  // namespace tf
