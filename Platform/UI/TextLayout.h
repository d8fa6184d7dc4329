#pragma once
// Placing the characters of a text in its rectangle: line breaks, wrapping, alignment and
// truncation, measured with the advances the font gives. Independent of any font library, so
// the renderer and the tests share it.
//
// Wrapping breaks after a space, before or after a CJK character (not before closing
// punctuation such as "，" or "。"), and inside a word only when nothing else fits.
#include <functional>
#include <optional>
#include <vector>

#include "Platform/Math.h"
#include "Platform/UI/RichText.h"
#include "Platform/UI/Text.h"

namespace tf {

struct TextLayoutParams {
    float width = 0, height = 0;  ///< the rectangle, pixels
    float lineAdvance = 0;        ///< pixels from one line's top to the next (line height x spacing)
    float lineHeight = 0;         ///< pixels one line needs to be shown (the font's height)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;             ///< break lines at `width`
    bool truncate = true;         ///< drop the lines that do not fit in `height`
};

/// One character in place. Every code point of the text has one, in order, line breaks too.
struct LaidGlyph {
    char32_t codepoint = 0;
    bool bold = false;
    std::optional<Color> color;  ///< from a colour tag; none: the widget's colour
    float x = 0, y = 0;          ///< pen position (pixels from the rectangle's top-left, y down, line top)
    float advance = 0;
    int line = 0;
    bool visible = true;         ///< false for line breaks and truncated lines
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    int lineCount = 0;
    /// Where a caret before code point `index` stands (the end of the text for index >= size).
    Vector2 CaretAt(size_t index, const TextLayoutParams& p) const;
};

using AdvanceFn = std::function<float(char32_t codepoint, bool bold)>;

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextLayoutParams& params, const AdvanceFn& advance);

/// How many glyphs of `layout`, from the first, a text drawing `visibleCharacters` characters
/// draws: all of them for a negative count.
size_t DrawnGlyphCount(const TextLayoutResult& layout, int visibleCharacters);

/// Wide characters (CJK ideographs, kana, hangul, full-width forms) break lines on either side.
bool IsWideCharacter(char32_t cp);

}  // namespace tf
