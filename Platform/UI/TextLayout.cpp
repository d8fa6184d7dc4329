/*
 * Turns styled runs of text into positioned glyphs. LayoutText decodes the runs into one flat
 * glyph list, BreakLines cuts that list into index ranges, and LayoutText then places each range
 * by the alignment. Nothing is removed on the way: spaces, line breaks and truncated glyphs keep
 * their slot, so a code point index serves CaretAt and DrawnGlyphCount directly.
 */
#include "Platform/UI/TextLayout.h"

#include <algorithm>
#include <string_view>

#include "Platform/UI/Utf8.h"

namespace tf {

namespace {
// Punctuation that closes a phrase and so never begins a line.
bool IsNoLineStart(char32_t cp) {
    constexpr std::u32string_view closers = U"，。、！？；：）」』》〉】”’…,.!?;:)]}%";
    return closers.find(cp) != std::u32string_view::npos;
}

struct Line {
    size_t begin, end;  ///< glyph range, end exclusive (a line break, when any, is its last glyph)
};

// Trailing spaces and the line break are left out, so they cannot push centred or right-aligned
// text off its place; leading spaces count.
float Width(const std::vector<LaidGlyph>& g, const Line& l) {
    size_t end = l.end;
    while (end > l.begin && (g[end - 1].codepoint == U' ' || g[end - 1].codepoint == U'\n')) --end;
    float w = 0;
    for (size_t i = l.begin; i < end; ++i) w += g[i].advance;
    return w;
}

std::vector<Line> BreakLines(const std::vector<LaidGlyph>& g, const TextLayoutParams& p) {
    std::vector<Line> lines;
    size_t start = 0, lastBreak = 0;
    float pen = 0;
    for (size_t i = 0; i < g.size(); ++i) {
        const char32_t cp = g[i].codepoint;
        if (cp == U'\n') {
            lines.push_back({start, i + 1});
            start = lastBreak = i + 1;
            pen = 0;
            continue;
        }
        if (i > start && IsWideCharacter(cp) && !IsNoLineStart(cp)) lastBreak = i;
        // A space never starts a wrap but hangs past the edge. Requiring i > start puts at least
        // one glyph on each wrapped line, so the loop still ends when the width is smaller than a
        // glyph.
        if (p.wrap && i > start && pen + g[i].advance > p.width && cp != U' ') {
            // With width 50 and advances of 10, "abc defg" overflows at 'e' (index 5); lastBreak
            // is 4, just after the space, so the lines are [0,4) and [4,8). With no break point
            // past start, the word is cut at i.
            const size_t at = lastBreak > start ? lastBreak : i;
            lines.push_back({start, at});
            start = lastBreak = at;
            pen = 0;
            i = at - 1;  // lay out the moved characters again on the new line
            continue;
        }
        pen += g[i].advance;
        if (cp == U' ' || (IsWideCharacter(cp) && i + 1 < g.size() && !IsNoLineStart(g[i + 1].codepoint))) lastBreak = i + 1;
    }
    // Empty text still gives one empty line, and a final line break opens an empty last one.
    // Testing lines.empty() first keeps back() off an empty vector.
    if (start < g.size() || lines.empty() || g.back().codepoint == U'\n') lines.push_back({start, g.size()});
    return lines;
}
}  // namespace

size_t DrawnGlyphCount(const TextLayoutResult& layout, int visibleCharacters) {
    // One glyph per code point, so a character count is a glyph count.
    if (visibleCharacters < 0) return layout.glyphs.size();
    return std::min(layout.glyphs.size(), static_cast<size_t>(visibleCharacters));
}

bool IsWideCharacter(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextLayoutParams& p, const AdvanceFn& advance) {
    TextLayoutResult out;
    for (const TextRun& run : runs)
        for (size_t i = 0; i < run.text.size();) {
            LaidGlyph g;
            g.codepoint = utf8::Next(run.text, i);
            g.bold = run.bold;
            g.color = run.color;
            g.advance = g.codepoint == U'\n' ? 0 : advance(g.codepoint, g.bold);
            g.visible = g.codepoint != U'\n';
            out.glyphs.push_back(g);
        }
    const std::vector<Line> lines = BreakLines(out.glyphs, p);
    int shown = static_cast<int>(lines.size());
    // A line counts only when its full height fits, with half a pixel of slack: height 44,
    // lineAdvance 24 and lineHeight 20 show two lines, since 24 + 20 <= 44.5.
    if (p.truncate) {
        shown = 0;
        while (shown < static_cast<int>(lines.size()) && shown * p.lineAdvance + p.lineHeight <= p.height + 0.5f) ++shown;
    }
    out.lineCount = shown;
    // The last line adds lineHeight, not lineAdvance, so the spacing after it does not shift the
    // block; hidden lines are not counted.
    const float block = shown > 0 ? (shown - 1) * p.lineAdvance + p.lineHeight : 0;
    const int column = static_cast<int>(p.alignment) % 3, row = static_cast<int>(p.alignment) / 3;
    const float top = row == 0 ? 0 : row == 1 ? (p.height - block) / 2 : p.height - block;
    for (size_t k = 0; k < lines.size(); ++k) {
        const Line& l = lines[k];
        const float w = Width(out.glyphs, l);
        float x = column == 0 ? 0 : column == 1 ? (p.width - w) / 2 : p.width - w;
        const float y = top + static_cast<float>(k) * p.lineAdvance;
        for (size_t i = l.begin; i < l.end; ++i) {
            LaidGlyph& g = out.glyphs[i];
            g.x = x, g.y = y, g.line = static_cast<int>(k);
            if (static_cast<int>(k) >= shown) g.visible = false;
            x += g.advance;
        }
    }
    return out;
}

Vector2 TextLayoutResult::CaretAt(size_t index, const TextLayoutParams& p) const {
    if (index < glyphs.size()) return {glyphs[index].x, glyphs[index].y};
    if (glyphs.empty()) {
        const int column = static_cast<int>(p.alignment) % 3, row = static_cast<int>(p.alignment) / 3;
        return {column == 0 ? 0 : column == 1 ? p.width / 2 : p.width,
                row == 0 ? 0 : row == 1 ? (p.height - p.lineHeight) / 2 : p.height - p.lineHeight};
    }
    const LaidGlyph& last = glyphs.back();
    if (last.codepoint == U'\n') return {0, last.y + p.lineAdvance};
    return {last.x + last.advance, last.y};
}

}  // namespace tf
