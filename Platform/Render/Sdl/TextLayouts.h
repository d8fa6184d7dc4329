#pragma once
// Text layouts kept from frame to frame, one per Text component: a text is laid out again
// only when something that shapes its layout changed (its string, pixel size, rectangle,
// alignment, wrapping, line spacing, rich text or bold), never for a colour, an alpha or
// how many characters a typewriter shows. A text not drawn in a frame loses its layout at
// the end of that frame (its component may be gone, and a new one may get its address).
#include <map>
#include <memory>
#include <string>

#include "Platform/UI/TextLayout.h"

namespace tf {

class FontLibrary;
class GlyphCache;
class Text;

struct CachedTextLayout {
    TextLayoutParams params;
    TextLayoutResult layout;
    int pixelSize = 0;  ///< the font's size in pixels it was laid out at
};

class TextLayouts {
public:
    /// `glyphs` (for advances) and `fonts` (for line metrics) must outlive the cache.
    TextLayouts(GlyphCache& glyphs, FontLibrary& fonts) : glyphs_(glyphs), fonts_(fonts) {}

    /// The layout of `text` in a `width` x `height` pixel rectangle at `pixelSize` pixels;
    /// laid out on first use or when its shape changed. Marks it drawn this frame. The
    /// reference stays valid until the next Get for the same text or EndFrame.
    const CachedTextLayout& Get(const Text& text, float width, float height, int pixelSize);
    /// Ends a frame: forgets the layouts of texts not asked for since the last EndFrame.
    void EndFrame();
    /// Layouts made since the start (a steady frame makes none).
    long layoutCount() const { return layouts_; }

private:
    struct Entry {
        std::string key;  ///< everything that shapes the layout
        CachedTextLayout value;
        bool used = false;
    };
    GlyphCache& glyphs_;
    FontLibrary& fonts_;
    std::map<const Text*, std::unique_ptr<Entry>> entries_;
    long layouts_ = 0;
};

}  // namespace tf
