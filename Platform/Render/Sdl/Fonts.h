#pragma once
// The game's font: a CJK face found through fontconfig, asking for Simplified Chinese and
// opening the face index fontconfig returns (Noto's .ttc holds the Japanese, Korean and
// Chinese faces), or a file given with --font. A bold face is asked for the same way; when
// there is none (or a file was given) bold is synthesised.
// One SDL_ttf font per face, resized as needed; glyphs are rasterised white for tinting.
#include <optional>
#include <string>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace tf {

struct FontFace {
    std::string file;
    int index = 0;
};

/// fontconfig's best sans-serif face for zh-cn (bold when asked); nothing without one.
std::optional<FontFace> FindCjkFace(bool bold);

/// A few characters of the game's own text (its menu, its talks): a face lacking any of
/// them would draw the game's Chinese as boxes.
inline constexpr char32_t kGameTextSample[] = {U'开', U'始', U'游', U'戏', U'退', U'出', U'救', U'A', U'0'};
/// Whether `face` provides a glyph for every character of kGameTextSample (false when it
/// cannot be opened).
bool CoversGameText(const FontFace& face);
/// The best installed face (fontconfig's order) that covers the game's text; nothing without one.
std::optional<FontFace> FindFaceCoveringGameText();

struct FontMetrics {
    int height = 0;    ///< ascent + descent, pixels
    int lineSkip = 0;  ///< recommended distance between two lines' tops, pixels
};

class FontLibrary {
public:
    /// Opens the faces; `overrideFile` (may be empty) replaces the fontconfig search.
    /// Throws std::runtime_error naming what is missing when no font can be opened. A face
    /// that does not cover the game's text is replaced by one that does (FindFaceCoveringGameText),
    /// with a line on stderr naming both (see warning()).
    explicit FontLibrary(const std::string& overrideFile = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    const FontFace& regularFace() const { return regular_; }
    /// `file`, a face with more characters than the one open (which it must hold too), is on
    /// its way (Platform/LateFiles.h): it replaces the regular face once it is in. Glyphs drawn
    /// before stay as they were drawn.
    void TakeWhenIn(std::string file) { fuller_ = std::move(file); }
    /// What was wrong with the face asked for (it lacks the game's glyphs), or empty.
    const std::string& warning() const { return warning_; }
    FontMetrics Metrics(int pixelSize, bool bold);
    /// The pen advance of `cp`, pixels.
    int Advance(char32_t cp, int pixelSize, bool bold);
    /// A white glyph surface with alpha (caller frees it); null for a glyph with no pixels.
    SDL_Surface* Rasterise(char32_t cp, int pixelSize, bool bold);

private:
    TTF_Font* Use(int pixelSize, bool bold);
    FontFace regular_, boldFace_;
    std::string warning_;
    std::string fuller_;  ///< the face that replaces the regular one once in (TakeWhenIn), or empty
    bool synthBold_ = false;
    TTF_Font* fonts_[2] = {nullptr, nullptr};
    int sizes_[2] = {0, 0};
};

}  // namespace tf
