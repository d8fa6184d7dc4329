#pragma once
// A text widget: UTF-8 text with the rich-text tags <b> and <color=...> (see RichText.h),
// laid out in its rectangle with alignment, wrapping and line breaks. The renderer rasterises
// each glyph once and lays out a text again only when something that shapes it changes.
#include <string>

#include "Platform/UI/Widget.h"

namespace tf {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

class Text : public Graphic {
public:
    std::string text;                 ///< UTF-8; "\n" breaks the line
    int fontSize = 36;                ///< layout units (the font's pixel size at the reference resolution)
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;  ///< Wrap: break lines at the rectangle's width
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;     ///< Truncate: drop lines that do not fit
    float lineSpacing = 1;            ///< multiple of the font's line height
    bool supportRichText = true;      ///< false: tags are shown as typed
    /// How many characters (code points of the text as shown, tags removed, line breaks
    /// included) are drawn from the start; -1 draws all. The text is always laid out whole,
    /// so revealing more never moves what is already shown (typewriter text).
    int visibleCharacters = -1;
};

}  // namespace tf
