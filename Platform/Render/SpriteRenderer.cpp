#include "Platform/Render/SpriteRenderer.h"

#include "Platform/Render/SpriteList.h"
#include "Platform/World.h"

namespace tf {

// Joining and leaving with the activation hooks keeps the list to what can be drawn: an
// inactive object, a disabled renderer or an unloaded scene is never looked at.
// An object freed without its hooks (never in a loaded scene) must not stay listed.
SpriteRenderer::~SpriteRenderer() {
    if (listSlot >= 0) world().Part<SpriteList>().Remove(SpriteListKey{}, *this);
}

void SpriteRenderer::OnEnable() { world().Part<SpriteList>().Add(SpriteListKey{}, *this); }
void SpriteRenderer::OnDisable() { world().Part<SpriteList>().Remove(SpriteListKey{}, *this); }

}  // namespace tf
