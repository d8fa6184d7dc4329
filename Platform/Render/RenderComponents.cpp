/*
 * Binds the field names scene files use to members of the sprite renderer and the animator; the
 * strings are what scenes spell, so changing one breaks scenes that use it.
 */
#include "Platform/Render/RenderComponents.h"

#include "Platform/ComponentFields.h"
#include "Platform/ResourceFields.h"
#include "Platform/Render/Animator.h"
#include "Platform/Render/AnimatorController.h"
#include "Platform/Render/SpriteRenderer.h"

namespace tf {

void RegisterRenderComponents(ComponentRegistry& r) {
    r.Add<SpriteRenderer>("SpriteRenderer")
        .Custom("sprite", SpriteField(&SpriteRenderer::sprite))
        .Field("color", &SpriteRenderer::color)
        .Field("sortingLayer", &SpriteRenderer::sortingLayer)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("pivot", &SpriteRenderer::pivot)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size);
    // An empty controller path passes the check; another must load and have a file for every frame
    // it names.
    r.Add<Animator>("Animator").Custom("controller", CheckedStringField(&Animator::controller, &CheckAnimatorControllerResource));
}

}  // namespace tf
