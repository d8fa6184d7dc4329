#pragma once
// An animation controller resource ("Anim/<name>"): frame clips per state, and the rule that
// picks the state from the animator's parameters:
//   "isWalk" chooses walk_ or idle_; the facing ("Horizontal", "Vertical") chooses one of
//   down, up, left, right: the axis with the larger magnitude wins (a tie goes to up/down);
//   a zero facing keeps the direction last shown.
// File: {"pixelsPerUnit":32,"pivot":[0.5,0],"clips":{"idle_down":{"fps":3,"loop":true,
//        "frames":["Sprites/Charas/ro_m/idle_down_0", ...]}, ...}}
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Math.h"

namespace tf {

class Resources;
struct FieldContext;

struct AnimationClip {
    float fps = 8;                    ///< frames per second of game time
    bool loop = true;                 ///< false: holds the last frame
    std::vector<std::string> frames;  ///< sprite resource paths
    /// The frame shown `seconds` after the clip began; empty when it has no frames.
    const std::string& FrameAt(float seconds) const;
};

struct AnimatorControllerData {
    float pixelsPerUnit = 32;
    Vector2 pivot{0.5f, 0};
    std::map<std::string, AnimationClip, std::less<>> clips;
    const AnimationClip* Find(std::string_view state) const;
};

/// The controller at `path` ("Anim/ro_m"), read once per resources folder and shared; null
/// when it is missing or malformed (its frames are not looked for here). The reason
/// (naming the file) goes to `why`, or to the error log when `why` is null.
std::shared_ptr<const AnimatorControllerData> LoadAnimatorController(const Resources& resources, std::string_view path,
                                                                     std::string* why = nullptr);
/// Parses a controller file; throws std::exception describing what is wrong.
AnimatorControllerData ParseAnimatorController(std::string_view json);

/// A scene field's check (ResourceFields.h): fails through `ctx` unless `path` is empty or
/// names an animation controller that reads whole, every frame of it an existing sprite.
void CheckAnimatorControllerResource(const std::string& path, FieldContext& ctx);

}  // namespace tf
