#pragma once
// The screen the interface is drawn on, and the canvas scaler that fits the 1920x1080
// reference layout into it without distortion.
//
// Units: "pixels" are the renderer's output pixels, y down from the top-left corner.
// "Screen points" are canvas units (reference pixels when the screen is 16:9), y up from the
// bottom-left corner: what pointer events, Input::pointerPosition and the layout use.
#include <algorithm>

#include "Platform/Math.h"

namespace tf {

class UIScreen {
public:
    static constexpr Vector2 kReference{1920, 1080};

    /// Sets the output size in pixels (window resize, high-DPI changes).
    void SetPixelSize(int width, int height) {
        width_ = std::max(1, width);
        height_ = std::max(1, height);
    }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    /// Output pixels per canvas unit: the smaller of the two axis ratios, so the reference
    /// layout always fits and the canvas grows along the longer axis.
    float scale() const { return std::min(width_ / kReference.x, height_ / kReference.y); }
    /// Size of the canvas in canvas units (at least 1920x1080).
    Vector2 canvasSize() const { return {width_ / scale(), height_ / scale()}; }

    Vector2 PixelToScreen(Vector2 px) const { return {px.x / scale(), (height_ - px.y) / scale()}; }
    Vector2 ScreenToPixel(Vector2 p) const { return {p.x * scale(), height_ - p.y * scale()}; }

private:
    int width_ = 1920;
    int height_ = 1080;
};

}  // namespace tf
