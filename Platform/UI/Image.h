#pragma once
// An image widget: a sprite (or a plain colour) drawn into its rectangle.
//   Simple  the sprite stretched over the rectangle (or fitted, keeping its aspect)
//   Sliced  nine-slice: corners keep their size, edges and centre stretch (border in
//           sprite pixels, one layout unit per pixel)
//   Filled  only fillAmount of the rectangle and of the sprite, from fillOrigin
#include <array>
#include <string>

#include "Platform/UI/Widget.h"

namespace tf {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
public:
    std::string sprite;         ///< resource path ("Sprites/UI/button"); empty draws the plain colour
    ImageType type = ImageType::Simple;
    std::array<float, 4> border{};  ///< Sliced: left, bottom, right, top, in sprite pixels
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;         ///< Filled: 0 fills from the left (bottom), 1 from the right (top)
    float fillAmount = 1;       ///< Filled: 0..1 of the rectangle shown
    bool preserveAspect = false;///< Simple: fit the sprite inside the rectangle, centred

    /// Sets the rectangle's size to the sprite's size in pixels (one layout unit per pixel).
    /// Nothing happens when there is no sprite, no image store, or no RectTransform.
    void SetNativeSize();
};

}  // namespace tf
