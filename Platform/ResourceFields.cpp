/*
 * Rejects bad resource names while fields are being read: each check returns quietly for an empty
 * or usable name and otherwise reports through ctx.Fail. CheckedStringField stores the value as
 * soon as the check returns, so a refusal depends on Fail not returning.
 */
#include "Platform/ResourceFields.h"

#include "Platform/Render/AnimatorController.h"
#include "Platform/Render/ImageHeader.h"
#include "Platform/World.h"

namespace tf {

void CheckSpriteResource(const std::string& path, FieldContext& ctx) {
    if (path.empty()) return;
    const Resources& resources = ctx.world.resources();
    const std::string file = resources.FindFile(path);
    if (file.empty()) ctx.Fail("no sprite \"" + path + "\" (no image file of that name under " + resources.root() + ")");
    if (const std::string problem = ImageFileProblem(file); !problem.empty())
        ctx.Fail("the sprite \"" + path + "\" cannot be used: " + file + " " + problem);
}

void CheckAnimatorControllerResource(const std::string& path, FieldContext& ctx) {
    if (path.empty()) return;
    std::string why;
    const auto controller = LoadAnimatorController(ctx.world.resources(), path, &why);
    // The controller is dereferenced below, so this too needs Fail to leave the function.
    if (!controller) ctx.Fail(why);
    // A frame naming no image would show nothing; say so now, not as a blank character.
    const std::string file = ctx.world.resources().FindFile(path);
    // Only the existence of each frame's file is tested here, not its contents.
    for (const auto& [state, clip] : controller->clips)
        for (const std::string& frame : clip.frames)
            if (ctx.world.resources().FindFile(frame).empty())
                ctx.Fail(file + ": clips." + state + ": no sprite \"" + frame + "\"");
}

}  // namespace tf
