/*
 * Finds a text's layout by the component's address and compares a key string of its shaping
 * inputs; Get lays out again when the key differs and marks the entry, and EndFrame erases
 * unmarked entries.
 */
#include "Platform/Render/Sdl/TextLayouts.h"

#include <cmath>
#include <vector>

#include "Platform/Render/Sdl/Fonts.h"
#include "Platform/Render/Sdl/GlyphCache.h"
#include "Platform/UI/Text.h"

namespace tf {

const CachedTextLayout& TextLayouts::Get(const Text& text, float width, float height, int size) {
    const bool bold = text.fontStyle == FontStyle::Bold;
    auto& entry = entries_[&text];
    if (!entry) entry = std::make_unique<Entry>();
    std::string key = text.text;
    key += '\x1f';
    // Width and height enter as whole pixels: 200.2 and 200.4 share one layout, with the
    // parameters of whichever came first.
    key += std::to_string(size) + ',' + std::to_string(std::lround(width)) + ',' + std::to_string(std::lround(height)) + ',' +
           std::to_string(static_cast<int>(text.alignment)) + ',' + std::to_string(static_cast<int>(text.horizontalOverflow)) +
           ',' + std::to_string(static_cast<int>(text.verticalOverflow)) + ',' + std::to_string(text.lineSpacing) + ',' +
           (text.supportRichText ? 'r' : 'p') + (bold ? 'b' : 'n');
    // A new entry's key is empty but a built one holds at least the separator, so even an empty
    // text is laid out once.
    if (entry->key != key) {
        const FontMetrics m = fonts_.Metrics(size, bold);
        CachedTextLayout& v = entry->value;
        v.params = {width, height, m.lineSkip * text.lineSpacing, static_cast<float>(m.height), text.alignment,
                    text.horizontalOverflow == HorizontalWrapMode::Wrap, text.verticalOverflow == VerticalWrapMode::Truncate};
        std::vector<TextRun> runs = text.supportRichText ? ParseRichText(text.text) : std::vector<TextRun>{{text.text, false, {}}};
        // Bold on the component overrides each run's own flag, so the advances below are measured
        // in bold.
        if (bold)
            for (TextRun& r : runs) r.bold = true;
        v.layout = LayoutText(runs, v.params, [&](char32_t cp, bool b) { return static_cast<float>(glyphs_.Advance(cp, size, b)); });
        v.pixelSize = size;
        entry->key = std::move(key);
        ++layouts_;
    }
    entry->used = true;
    return entry->value;
}

void TextLayouts::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second->used) {
            // Clearing the mark makes the entry earn its place again before the next EndFrame.
            it->second->used = false;
            ++it;
        } else {
            it = entries_.erase(it);
        }
    }
}

}  // namespace tf
