/*
 * Settles which font face the game's text is drawn with and answers size, advance and glyph
 * requests from it through SDL_ttf. The constructor picks a regular and a bold face, opens the
 * regular one so that an unusable file fails there, and swaps it when the game's characters are
 * missing. Metrics, Advance and Rasterise then go through Use, which opens, resizes and restyles
 * the shared fonts in place. A pointer from Use is therefore good only until the next call, which
 * may change its size or close it.
 */
#include "Platform/Render/Sdl/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifdef TWOFLOORS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <filesystem>
#include <stdexcept>

#include "Platform/LateFiles.h"
#include "Platform/Log.h"

namespace tf {

// --- the installed fonts ---
// Found through fontconfig on the desktop; the browser build has no installed fonts (its page
// passes the bundled one as --font), so there nothing is found.

#ifdef TWOFLOORS_FONTCONFIG
std::optional<FontFace> FindCjkFace(bool bold) {
    if (!FcInit()) return std::nullopt;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // The matcher expects a pattern already completed by the configuration's rules and then the
    // defaults, so both substitutions come before FcFontMatch.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    // A match is the nearest font, not a promise that it has the language or weight asked for;
    // hence the constructor's glyph check and its comparison of the two faces.
    if (!match) return std::nullopt;
    std::optional<FontFace> face;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        // The file string belongs to the match, so it is copied into the FontFace before the match
        // is destroyed.
        face = FontFace{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return face;
}

std::optional<FontFace> FindFaceCoveringGameText() {
    if (!FcInit()) return std::nullopt;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!pattern) return std::nullopt;
    FcCharSet* chars = FcCharSetCreate();
    for (const char32_t cp : kGameTextSample) FcCharSetAddChar(chars, cp);
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    // The pattern holds its own reference to the set, so the local one can be released here.
    FcCharSetDestroy(chars);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off, so fonts adding no characters beyond those before them stay in
    // the list. The character set only influences the order, so coverage still has to be tested
    // per face.
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!sorted) return std::nullopt;
    // Sorted best first, but every font comes back: the first that holds the glyphs wins.
    std::optional<FontFace> found;
    for (int i = 0; i < sorted->nfont && !found; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        if (FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        FontFace face{reinterpret_cast<const char*>(file), index};
        if (CoversGameText(face)) found = std::move(face);
    }
    FcFontSetDestroy(sorted);
    return found;
}
#else
std::optional<FontFace> FindCjkFace(bool) { return std::nullopt; }
std::optional<FontFace> FindFaceCoveringGameText() { return std::nullopt; }
#endif

// --- covering the game's text ---

bool CoversGameText(const FontFace& face) {
    // Needs SDL_ttf initialised. The size is arbitrary, since having a glyph does not depend on
    // it.
    TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), 16, face.index);
    if (!f) return false;
    bool all = true;
    for (const char32_t cp : kGameTextSample) all = all && TTF_GlyphIsProvided32(f, cp) != 0;
    TTF_CloseFont(f);
    return all;
}

// --- the library ---

FontLibrary::FontLibrary(const std::string& overrideFile) {
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    if (!overrideFile.empty()) {
        regular_ = {overrideFile, 0};
        // A single file gives one face, so bold is drawn from it by style.
        synthBold_ = true;
    } else {
        const auto r = FindCjkFace(false);
        if (!r) throw std::runtime_error("no font found through fontconfig (install fonts-noto-cjk, or pass --font FILE)");
        regular_ = *r;
        const auto b = FindCjkFace(true);
        // Asking for bold can return the regular face again. The same file with index 2 both times
        // means synthetic bold; the same file with indexes 2 and 7 counts as a real bold face.
        synthBold_ = !b || (b->file == regular_.file && b->index == regular_.index);
        if (!synthBold_) boldFace_ = *b;
    }
    // 32 is just a first size; Use resizes the font on later requests.
    if (!Use(32, false)) throw std::runtime_error("cannot open the font " + regular_.file + ": " + TTF_GetError());
    // A face without the game's Chinese glyphs draws every one as a box: said once, and
    // another face that has them is taken instead when there is one.
    if (!CoversGameText(regular_)) {
        const std::string what = (overrideFile.empty() ? "fontconfig's Chinese face " : "the font ") + regular_.file;
        const auto other = FindFaceCoveringGameText();
        if (!other) {
            warning_ = what + " has no glyphs for the game's Chinese text, and no installed font has them: "
                              "Chinese text shows as boxes (install fonts-noto-cjk)";
        } else {
            warning_ = what + " has no glyphs for the game's Chinese text; using " + other->file + " instead";
            // Use opens a face only into an empty slot, so without this it would go on returning
            // the old face's font.
            for (TTF_Font*& f : fonts_)
                if (f) TTF_CloseFont(f), f = nullptr;
            regular_ = *other;
            // No bold partner was looked up for the replacement. This flag also keeps Use away
            // from boldFace_, which may still name the earlier family.
            synthBold_ = true;
            if (!Use(32, false)) throw std::runtime_error("cannot open the font " + regular_.file + ": " + TTF_GetError());
        }
        Log::Info("warning: font: " + warning_);
    }
}

FontLibrary::~FontLibrary() {
    for (TTF_Font* f : fonts_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* FontLibrary::Use(int pixelSize, bool bold) {
    // Once the awaited file is no longer coming it has either arrived or failed, and the file
    // check tells which. The swap happens here, before a slot is picked, so the current request
    // already gets the new face.
    if (!fuller_.empty() && !late_files::Coming(fuller_)) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(fuller_, ec)) {
            for (TTF_Font*& f : fonts_)
                if (f) TTF_CloseFont(f), f = nullptr;
            regular_ = {fuller_, 0};
            synthBold_ = true;
        }
        // Cleared in both cases, so the check runs once; if the file never arrived, the present
        // face stays.
        fuller_.clear();
    }
    // Slot 1 is for a real bold face. With synthetic bold, regular and bold requests share slot 0
    // and differ in style alone.
    const int slot = bold && !synthBold_ ? 1 : 0;
    TTF_Font*& f = fonts_[slot];
    if (!f) {
        const FontFace& face = slot == 1 ? boldFace_ : regular_;
        f = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
        if (!f) return nullptr;
        // Recorded only after a successful open; after a failure the slot stays null and the next
        // call tries again.
        sizes_[slot] = pixelSize;
    } else if (sizes_[slot] != pixelSize) {
        TTF_SetFontSize(f, pixelSize);
        sizes_[slot] = pixelSize;
    }
    // Set on each call because slot 0 may still carry the bold style from the previous request.
    const int style = bold && synthBold_ ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    if (TTF_GetFontStyle(f) != style) TTF_SetFontStyle(f, style);
    return f;
}

FontMetrics FontLibrary::Metrics(int pixelSize, bool bold) {
    TTF_Font* f = Use(pixelSize, bold);
    // Without a font, the pixel size stands in for both values, so layout still gets a usable line
    // height.
    if (!f) return {pixelSize, pixelSize};
    return {TTF_FontHeight(f), TTF_FontLineSkip(f)};
}

int FontLibrary::Advance(char32_t cp, int pixelSize, bool bold) {
    TTF_Font* f = Use(pixelSize, bold);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // With no font or no metrics the pen moves half the size, for example 16 at size 32.
    if (!f || TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return pixelSize / 2;
    return advance;
}

SDL_Surface* FontLibrary::Rasterise(char32_t cp, int pixelSize, bool bold) {
    TTF_Font* f = Use(pixelSize, bold);
    if (!f) return nullptr;
    return TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
}

}  // namespace tf
