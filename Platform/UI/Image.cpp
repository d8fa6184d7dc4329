#include "Platform/UI/Image.h"

#include "Platform/GameObject.h"
#include "Platform/SpriteSource.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/World.h"

namespace tf {

void Image::SetNativeSize() {
    auto* rt = GetComponent<RectTransform>();
    auto* sprites = world().GetService<SpriteSource>();
    if (!rt || !sprites || sprite.empty()) return;
    const auto size = sprites->SizeOf(sprite);
    if (!size) return;
    // Keep the anchors: the size comes out right whether they meet or span.
    rt->SetSizeWithCurrentAnchors(Axis::Horizontal, static_cast<float>(size->width));
    rt->SetSizeWithCurrentAnchors(Axis::Vertical, static_cast<float>(size->height));
}

}  // namespace tf
