#pragma once
// The screen the interface is drawn on, and the canvas scaler that fits the 1920x1080
// reference layout into it without distortion.
//
// Units: "pixels" are the renderer's output pixels, y down from the top-left corner.
// "Screen points" are canvas units (reference pixels when the screen is 16:9), y up from the
// bottom-left corner: what pointer events, Input::pointerPosition and the layout use.
// "Points" are the window's own units (CSS pixels in a browser), in which a display reports
// its safe-area insets; a high-density screen has more than one pixel per point.
#include <algorithm>

#include "Platform/Math.h"
#include "Platform/Rect.h"

namespace tf {

/// How far in from each edge of the output the display hides or rounds off what is drawn
/// (a phone's rounded corners, camera cut-out, gesture bar), in points; y down as on screen.
struct SafeAreaInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const SafeAreaInsets&) const = default;
};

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

    /// Output pixels per window point (1 headless; more on a high-density display).
    void SetPixelsPerPoint(float ratio) { pixelsPerPoint_ = ratio > 0 ? ratio : 1; }
    float pixelsPerPoint() const { return pixelsPerPoint_; }
    /// The display's safe-area insets, points; negative ones count as 0. In a window on a
    /// desktop they are zero: the whole window is safe.
    void SetSafeAreaInsets(SafeAreaInsets points) {
        insets_ = {std::max(0.0f, points.left), std::max(0.0f, points.top), std::max(0.0f, points.right), std::max(0.0f, points.bottom)};
    }
    const SafeAreaInsets& safeAreaInsets() const { return insets_; }
    /// The part of the canvas that is safe to put controls in, screen points (y up). Insets
    /// that meet or cross leave a line at the point where they meet, never an inverted rectangle.
    Rect SafeRect() const {
        const Vector2 size = canvasSize();
        const float k = pixelsPerPoint_ / scale();  // screen points per window point
        float l = insets_.left * k, r = insets_.right * k, t = insets_.top * k, b = insets_.bottom * k;
        if (l + r > size.x) l = size.x * l / (l + r), r = size.x - l;
        if (t + b > size.y) b = size.y * b / (t + b), t = size.y - b;
        return {l, b, size.x - l - r, size.y - t - b};
    }

    Vector2 PixelToScreen(Vector2 px) const { return {px.x / scale(), (height_ - px.y) / scale()}; }
    Vector2 ScreenToPixel(Vector2 p) const { return {p.x * scale(), height_ - p.y * scale()}; }

private:
    int width_ = 1920;
    int height_ = 1080;
    float pixelsPerPoint_ = 1;
    SafeAreaInsets insets_{};
};

}  // namespace tf
