/*
 * Checks a scene's sprite path: empty or still arriving passes, while a missing or unusable image
 * is reported through ctx.Fail.
 */
#include "Platform/ResourceFields.h"

#include "Platform/ImageHeader.h"
#include "Platform/World.h"

namespace tf {

void CheckSpriteResource(const std::string& path, FieldContext& ctx) {
    if (path.empty()) return;
    const Resources& resources = ctx.world.resources();
    const std::string file = resources.FindFile(path);
    // Must come before the missing-file test, which would refuse a file that is only late.
    if (file.empty() && resources.Coming(path)) return;  // drawn once it is in
    if (file.empty()) ctx.Fail("no sprite \"" + path + "\" (no image file of that name under " + resources.root() + ")");
    if (const std::string problem = ImageFileProblem(file); !problem.empty())
        ctx.Fail("the sprite \"" + path + "\" cannot be used: " + file + " " + problem);
}

}  // namespace tf
