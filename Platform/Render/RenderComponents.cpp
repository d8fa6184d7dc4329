#include "Platform/Render/RenderComponents.h"

#include "Platform/ComponentFields.h"
#include "Platform/Physics/Rigidbody2D.h"
#include "Platform/Render/Animator.h"
#include "Platform/Render/SpriteRenderer.h"

namespace tf {

void RegisterRenderComponents(ComponentRegistry& r) {
    r.Add<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingLayer", &SpriteRenderer::sortingLayer)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("pivot", &SpriteRenderer::pivot)
        .Field("flipX", &SpriteRenderer::flipX);
    r.Add<Animator>("Animator").Field("controller", &Animator::controller);
    // The body's data lives with the behaviours that set it; the physics system reads it.
    r.Add<Rigidbody2D>("Rigidbody2D").Field("velocity", &Rigidbody2D::velocity).Field("bodyType", &Rigidbody2D::bodyType);
}

}  // namespace tf
