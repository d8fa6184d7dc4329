#include "Platform/Render/Sdl/DrawList.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tf {

namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

struct Hasher {  // FNV-1a over the fields, never over padding
    std::uint64_t h = 1469598103934665603ull;
    void Add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (i * 8)) & 0xff;
            h *= 1099511628211ull;
        }
    }
    void Add(float f) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
    void Add(double d) { Add(std::bit_cast<std::uint64_t>(d)); }
};
}  // namespace

void DrawList::Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, Color tint, bool linear, Blend blend) {
    Command c;
    c.kind = Command::Kind::Copy;
    c.texture = texture, c.src = src, c.dst = dst, c.linear = linear, c.blend = blend;
    c.r = ToByte(tint.r), c.g = ToByte(tint.g), c.b = ToByte(tint.b), c.a = ToByte(tint.a);
    commands_.push_back(c);
}

void DrawList::CopyEx(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, Color tint, bool linear, double degrees,
                      SDL_FPoint centre, SDL_RendererFlip flip) {
    Command c;
    c.kind = Command::Kind::CopyEx;
    c.texture = texture, c.dst = dst, c.linear = linear, c.degrees = degrees, c.centre = centre, c.flip = flip;
    c.wholeSource = src == nullptr;
    if (src) c.src = *src;
    c.r = ToByte(tint.r), c.g = ToByte(tint.g), c.b = ToByte(tint.b), c.a = ToByte(tint.a);
    commands_.push_back(c);
}

void DrawList::Fill(const SDL_FRect& dst, Color col) {
    Command c;
    c.kind = Command::Kind::Fill;
    c.dst = dst;
    c.r = ToByte(col.r), c.g = ToByte(col.g), c.b = ToByte(col.b), c.a = ToByte(col.a);
    commands_.push_back(c);
}

void DrawList::Clip(const SDL_Rect* rect) {
    Command c;
    c.kind = rect ? Command::Kind::Clip : Command::Kind::NoClip;
    if (rect) c.src = *rect;
    commands_.push_back(c);
}

std::uint64_t DrawList::Hash() const {
    Hasher h;
    for (const Command& c : commands_) {
        h.Add(static_cast<std::uint64_t>(c.kind));
        h.Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(c.texture)));
        h.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.src.x)) << 32 | static_cast<std::uint32_t>(c.src.y));
        h.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.src.w)) << 32 | static_cast<std::uint32_t>(c.src.h));
        h.Add(c.dst.x), h.Add(c.dst.y), h.Add(c.dst.w), h.Add(c.dst.h);
        h.Add(static_cast<std::uint64_t>(c.r) | c.g << 8 | c.b << 16 | static_cast<std::uint64_t>(c.a) << 24 |
              static_cast<std::uint64_t>(c.linear) << 32 | static_cast<std::uint64_t>(c.blend) << 40 |
              static_cast<std::uint64_t>(c.wholeSource) << 48 | static_cast<std::uint64_t>(c.flip) << 56);
        h.Add(c.degrees), h.Add(c.centre.x), h.Add(c.centre.y);
    }
    return h.h;
}

namespace {
bool Overlap(int ax0, int ay0, int ax1, int ay1, int bx0, int by0, int bx1, int by1) {
    return ax0 < bx1 && bx0 < ax1 && ay0 < by1 && by0 < ay1;
}
// SDL ignores a clip rectangle with no area (it draws unclipped then).
bool ClipsWith(const SDL_Rect& r) { return r.w > 0 && r.h > 0; }
}  // namespace

void DrawList::RunCommand(SDL_Renderer* r, const Command& c) {
    switch (c.kind) {
        case Command::Kind::Clip: SDL_RenderSetClipRect(r, &c.src); break;
        case Command::Kind::NoClip: SDL_RenderSetClipRect(r, nullptr); break;
        case Command::Kind::Fill:
            // An opaque fill needs no blending, which the software renderer does pixel by pixel.
            SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(r, &c.dst);
            break;
        case Command::Kind::Copy:
        case Command::Kind::CopyEx: {
            SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(c.texture, c.a);
            SDL_SetTextureScaleMode(c.texture, c.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            SDL_BlendMode kept = SDL_BLENDMODE_BLEND;
            if (c.blend != Blend::Keep) {
                SDL_GetTextureBlendMode(c.texture, &kept);
                SDL_SetTextureBlendMode(c.texture, c.blend == Blend::Force ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            }
            if (c.kind == Command::Kind::Copy) SDL_RenderCopyF(r, c.texture, &c.src, &c.dst);
            else SDL_RenderCopyExF(r, c.texture, c.wholeSource ? nullptr : &c.src, &c.dst, c.degrees, &c.centre, c.flip);
            if (c.blend != Blend::Keep) SDL_SetTextureBlendMode(c.texture, kept);
            break;
        }
    }
}

std::vector<DrawList::Item> DrawList::Items(int width, int height) const {
    std::vector<Item> items;
    items.reserve(commands_.size());
    bool clipped = false;
    SDL_Rect clip{};
    for (const Command& c : commands_) {
        if (c.kind == Command::Kind::Clip || c.kind == Command::Kind::NoClip) {
            clipped = c.kind == Command::Kind::Clip && ClipsWith(c.src);
            clip = clipped ? c.src : SDL_Rect{};
            continue;
        }
        // A pixel of margin around what SDL truncates to whole pixels.
        float x0 = c.dst.x, y0 = c.dst.y, x1 = c.dst.x + c.dst.w, y1 = c.dst.y + c.dst.h;
        if (c.kind == Command::Kind::CopyEx && c.degrees != 0) {  // the turned rectangle's corners
            const double a = c.degrees * 3.14159265358979323846 / 180, cs = std::cos(a), sn = std::sin(a);
            const float cx = c.dst.x + c.centre.x, cy = c.dst.y + c.centre.y;
            x0 = y0 = 1e30f, x1 = y1 = -1e30f;
            for (const float px : {c.dst.x, c.dst.x + c.dst.w})
                for (const float py : {c.dst.y, c.dst.y + c.dst.h}) {
                    const auto x = static_cast<float>(cx + (px - cx) * cs - (py - cy) * sn);
                    const auto y = static_cast<float>(cy + (px - cx) * sn + (py - cy) * cs);
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        }
        const auto lo = [](float v, int limit) { return static_cast<int>(std::clamp(std::floor(v) - 2.0f, 0.0f, static_cast<float>(limit))); };
        const auto hi = [](float v, int limit) { return static_cast<int>(std::clamp(std::ceil(v) + 2.0f, 0.0f, static_cast<float>(limit))); };
        Box b{lo(x0, width), lo(y0, height), hi(x1, width), hi(y1, height)};
        if (clipped) b = {std::max(b.x0, clip.x), std::max(b.y0, clip.y), std::min(b.x1, clip.x + clip.w), std::min(b.y1, clip.y + clip.h)};
        if (b.x1 < b.x0) b.x1 = b.x0;
        if (b.y1 < b.y0) b.y1 = b.y0;
        items.push_back({&c, clipped, clip, b});
    }
    return items;
}

size_t DrawList::CoverStart(const std::vector<Item>& items, int width, int height) const {
    for (size_t i = items.size(); i-- > 0;) {
        const Command& c = *items[i].command;
        if (c.kind != Command::Kind::Fill || c.a != 255 || items[i].clipped) continue;
        // The pixels SDL fills: the rectangle truncated to whole pixels.
        const int x = static_cast<int>(c.dst.x), y = static_cast<int>(c.dst.y);
        if (x <= 0 && y <= 0 && x + static_cast<int>(c.dst.w) >= width && y + static_cast<int>(c.dst.h) >= height) return i;
    }
    return items.size();
}

// --- what later commands hide ---

namespace {
bool Whole(float v) { return v == std::floor(v) && std::fabs(v) < 1e8f; }
long AreaOf(const auto& b) { return static_cast<long>(b.x1 - b.x0) * (b.y1 - b.y0); }
// Commands at least this large are looked at; hiding smaller ones saves less than looking.
constexpr long kHideArea = 4096;
constexpr size_t kMaxPieces = 8;     ///< a command left in more pieces than this is drawn whole
constexpr size_t kMaxLooked = 64;    ///< pieces followed while subtracting (the view's chunks cut one up)
}  // namespace

bool DrawList::Replaces(const Item& item, Box& replaced) {
    const Command& c = *item.command;
    // A fill or a copy at its own size on whole pixels: SDL writes exactly its rectangle.
    if (!Whole(c.dst.x) || !Whole(c.dst.y) || !Whole(c.dst.w) || !Whole(c.dst.h)) return false;
    if (c.kind == Command::Kind::Fill) {
        if (c.a != 255) return false;
    } else if (c.kind == Command::Kind::Copy) {
        if (c.dst.w != static_cast<float>(c.src.w) || c.dst.h != static_cast<float>(c.src.h)) return false;
        // Without blending the copy's pixels replace the target's, whatever their alpha.
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        if (c.blend == Blend::Keep) SDL_GetTextureBlendMode(c.texture, &mode);
        if (c.blend == Blend::Force || (c.blend == Blend::Keep && mode != SDL_BLENDMODE_NONE)) return false;
    } else {
        return false;
    }
    Box b{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.x + c.dst.w), static_cast<int>(c.dst.y + c.dst.h)};
    if (item.clipped)
        b = {std::max(b.x0, item.clip.x), std::max(b.y0, item.clip.y), std::min(b.x1, item.clip.x + item.clip.w),
             std::min(b.y1, item.clip.y + item.clip.h)};
    if (b.x1 <= b.x0 || b.y1 <= b.y0) return false;
    replaced = b;
    return true;
}

std::vector<DrawList::Shown> DrawList::WhatShows(const std::vector<Item>& items, size_t from) {
    std::vector<Shown> shown(items.size());
    std::vector<Box> above, left, next;  // replaced by later commands; what is left of one command
    for (size_t i = items.size(); i-- > from;) {
        const Item& item = items[i];
        if (AreaOf(item.bounds) >= kHideArea && !above.empty()) {
            left.assign(1, item.bounds);
            for (const Box& a : above) {
                next.clear();
                for (const Box& p : left) {
                    if (!Overlap(p.x0, p.y0, p.x1, p.y1, a.x0, a.y0, a.x1, a.y1)) {
                        next.push_back(p);
                        continue;
                    }
                    // What of p lies above, below, left and right of a.
                    if (p.y0 < a.y0) next.push_back({p.x0, p.y0, p.x1, a.y0});
                    if (a.y1 < p.y1) next.push_back({p.x0, a.y1, p.x1, p.y1});
                    const int y0 = std::max(p.y0, a.y0), y1 = std::min(p.y1, a.y1);
                    if (p.x0 < a.x0) next.push_back({p.x0, y0, a.x0, y1});
                    if (a.x1 < p.x1) next.push_back({a.x1, y0, p.x1, y1});
                }
                left.swap(next);
                if (left.empty() || left.size() > kMaxLooked) break;
            }
            if (left.empty()) {
                shown[i].hidden = true;
            } else if (left.size() <= kMaxPieces) {
                const Command& c = *item.command;
                // Only a fill or a copy at its own size draws exactly the same pixels clipped.
                const bool clipsExactly = c.kind == Command::Kind::Fill ||
                                          (c.kind == Command::Kind::Copy && c.dst.w == static_cast<float>(c.src.w) &&
                                           c.dst.h == static_cast<float>(c.src.h));
                long area = 0;
                for (const Box& p : left) area += AreaOf(p);
                if (clipsExactly && area * 4 <= AreaOf(item.bounds) * 3) shown[i].pieces = left;
            }
        }
        if (Box b; !shown[i].hidden && Replaces(item, b)) above.push_back(b);
    }
    return shown;
}

void DrawList::Run(SDL_Renderer* r) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    const std::vector<Item> items = Items(w, h);
    const size_t cover = CoverStart(items, w, h);
    // Unclipped at the covering fill, so the commands before it need not run at all.
    const size_t first = cover < items.size() ? static_cast<size_t>(items[cover].command - commands_.data()) : 0;
    // What later commands replace is not drawn: a command hidden whole is left out, one
    // mostly hidden is drawn clipped to what shows of it.
    const std::vector<Shown> shown = WhatShows(items, cover < items.size() ? cover : 0);
    size_t item = cover < items.size() ? cover : 0;
    SDL_RenderSetClipRect(r, nullptr);
    for (size_t i = first; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        if (c.kind == Command::Kind::Clip || c.kind == Command::Kind::NoClip) {
            RunCommand(r, c);
            continue;
        }
        const Item& it = items[item];
        const Shown& s = shown[item++];
        if (s.hidden) {
            ++hiddenRun_;
            continue;
        }
        if (s.pieces.empty()) {
            RunCommand(r, c);
            continue;
        }
        for (const Box& p : s.pieces) {
            Box b = p;
            if (it.clipped)
                b = {std::max(b.x0, it.clip.x), std::max(b.y0, it.clip.y), std::min(b.x1, it.clip.x + it.clip.w),
                     std::min(b.y1, it.clip.y + it.clip.h)};
            if (b.x1 <= b.x0 || b.y1 <= b.y0) continue;
            const SDL_Rect rect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
            SDL_RenderSetClipRect(r, &rect);
            RunCommand(r, c);
        }
        SDL_RenderSetClipRect(r, it.clipped ? &it.clip : nullptr);
    }
    SDL_RenderSetClipRect(r, nullptr);
}

void DrawList::RunEvery(SDL_Renderer* r) const {
    SDL_RenderSetClipRect(r, nullptr);
    for (const Command& c : commands_) RunCommand(r, c);
    SDL_RenderSetClipRect(r, nullptr);
}

namespace {
bool SameCommand(const auto& a, const auto& b) {
    return a.kind == b.kind && a.texture == b.texture && a.src.x == b.src.x && a.src.y == b.src.y && a.src.w == b.src.w &&
           a.src.h == b.src.h && a.wholeSource == b.wholeSource && a.dst.x == b.dst.x && a.dst.y == b.dst.y &&
           a.dst.w == b.dst.w && a.dst.h == b.dst.h && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a &&
           a.linear == b.linear && a.blend == b.blend && a.degrees == b.degrees && a.centre.x == b.centre.x &&
           a.centre.y == b.centre.y && a.flip == b.flip;
}
bool SameItem(const auto& a, const auto& b) {
    return SameCommand(*a.command, *b.command) && a.clipped == b.clipped &&
           (!a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.w == b.clip.w && a.clip.h == b.clip.h));
}
}  // namespace

// --- backdrop ---

Backdrop::~Backdrop() { Clear(); }

void Backdrop::Clear() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    prefix_.clear();
    still_.clear();
}

void Backdrop::ClearIfDrawing(const std::vector<const SDL_Texture*>& textures) {
    for (const DrawList::Command& c : prefix_)
        if (c.texture && std::find(textures.begin(), textures.end(), c.texture) != textures.end()) {
            Clear();
            return;
        }
}

void DrawList::RunWhole(SDL_Renderer* r, const DrawList* last, Backdrop* backdrop) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    const std::vector<Item> items = Items(w, h);
    const size_t cover = CoverStart(items, w, h);
    if (!backdrop || cover == items.size()) {  // without a covering fill, what was under shows through
        Run(r);
        return;
    }
    const size_t first = static_cast<size_t>(items[cover].command - commands_.data());
    const size_t held = backdrop->prefix_.size();
    const auto runFrom = [&](size_t i) {
        for (; i < commands_.size(); ++i) RunCommand(r, commands_[i]);
        SDL_RenderSetClipRect(r, nullptr);
    };
    // The backdrop holds this list's first commands: start from its picture.
    if (backdrop->texture_ && backdrop->w_ == w && backdrop->h_ == h && first + held <= commands_.size() &&
        std::equal(backdrop->prefix_.begin(), backdrop->prefix_.end(), commands_.begin() + static_cast<std::ptrdiff_t>(first),
                   [](const Command& a, const Command& b) { return SameCommand(a, b); })) {
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderCopy(r, backdrop->texture_, nullptr, nullptr);
        // The clip in force after those commands.
        for (size_t i = held; i-- > 0;) {
            const Command& c = backdrop->prefix_[i];
            if (c.kind != Command::Kind::Clip && c.kind != Command::Kind::NoClip) continue;
            RunCommand(r, c);
            break;
        }
        runFrom(first + held);
        return;
    }
    // The commands this list shares with the last one, from their covering fills: if more
    // than the fill and something follows, they are what lies under the change.
    size_t shared = 0;
    if (last) {
        const std::vector<Item> before = last->Items(w, h);
        const size_t lastCover = last->CoverStart(before, w, h);
        if (lastCover < before.size()) {
            const size_t lastFirst = static_cast<size_t>(before[lastCover].command - last->commands_.data());
            while (first + shared < commands_.size() && lastFirst + shared < last->commands_.size() &&
                   SameCommand(commands_[first + shared], last->commands_[lastFirst + shared]))
                ++shared;
        }
    }
    // Worth a picture only when what it saves drawing again covers a quarter of the target
    // or more: starting from the picture is one plain copy of the whole target, several
    // times cheaper a pixel than blending.
    double saved = 0;
    for (size_t i = first + 1; i < first + shared; ++i) {
        const Command& c = commands_[i];
        if (c.kind == Command::Kind::Clip || c.kind == Command::Kind::NoClip) continue;
        const float x0 = std::max(c.dst.x, 0.0f), y0 = std::max(c.dst.y, 0.0f);
        const float x1 = std::min(c.dst.x + c.dst.w, static_cast<float>(w)), y1 = std::min(c.dst.y + c.dst.h, static_cast<float>(h));
        if (x1 > x0 && y1 > y0) saved += static_cast<double>(x1 - x0) * (y1 - y0);
    }
    if (shared < 2 || first + shared >= commands_.size() || saved * 4 < static_cast<double>(w) * h) {
        Run(r);
        return;
    }
    // Taken only once the same part has lain still under the change for two frames: under a
    // cover fading over a floor that still moves, a picture taken each frame would be read
    // back whole each frame and never used.
    const auto sharedBegin = commands_.begin() + static_cast<std::ptrdiff_t>(first);
    const auto sharedEnd = sharedBegin + static_cast<std::ptrdiff_t>(shared);
    if (!std::equal(backdrop->still_.begin(), backdrop->still_.end(), sharedBegin, sharedEnd,
                    [](const Command& a, const Command& b) { return SameCommand(a, b); })) {
        backdrop->still_.assign(sharedBegin, sharedEnd);
        Run(r);
        return;
    }
    backdrop->still_.clear();
    SDL_RenderSetClipRect(r, nullptr);
    for (size_t i = first; i < first + shared; ++i) RunCommand(r, commands_[i]);
    // The picture so far, taken whole (the clip does not limit reading back).
    backdrop->Clear();
    // Read straight into the texture's own pixels: no second picture of the target on the way.
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* pixels = nullptr;
    int pitch = 0;
    bool read = false;
    if (t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
        read = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
        SDL_UnlockTexture(t);
    }
    if (read) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);  // it replaces the whole target
        backdrop->texture_ = t;
        backdrop->w_ = w, backdrop->h_ = h;
        backdrop->prefix_.assign(commands_.begin() + static_cast<std::ptrdiff_t>(first),
                                 commands_.begin() + static_cast<std::ptrdiff_t>(first + shared));
        ++backdrop->taken_;
    } else if (t) {
        SDL_DestroyTexture(t);
    }
    runFrom(first + shared);
}

long DrawList::RunChanges(SDL_Renderer* r, const DrawList& last, Backdrop* backdrop) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    const long whole = static_cast<long>(w) * h;
    const std::vector<Item> now = Items(w, h), before = last.Items(w, h);
    const size_t cover = CoverStart(now, w, h);
    if (cover == now.size()) {  // what is under the picture shows through: only a whole run is exact
        RunWhole(r, &last, backdrop);
        return whole;
    }
    // What both lists share at their start and end draws the same; only the rest can differ.
    size_t head = 0, tail = 0;
    while (head < now.size() && head < before.size() && SameItem(now[head], before[head])) ++head;
    while (tail < now.size() - head && tail < before.size() - head &&
           SameItem(now[now.size() - 1 - tail], before[before.size() - 1 - tail]))
        ++tail;
    std::vector<Box> damage;
    const auto add = [&](const Box& b) {
        if (b.x1 > b.x0 && b.y1 > b.y0) damage.push_back(b);
    };
    if (now.size() == before.size()) {  // changed in place: only the commands that differ
        for (size_t i = head; i < now.size() - tail; ++i)
            if (!SameItem(now[i], before[i])) add(now[i].bounds), add(before[i].bounds);
    } else {
        for (size_t i = head; i < now.size() - tail; ++i) add(now[i].bounds);
        for (size_t i = head; i < before.size() - tail; ++i) add(before[i].bounds);
    }
    if (damage.empty()) return 0;
    // Disjoint boxes, so that no pixel is blended twice.
    const auto unite = [](const Box& a, const Box& b) {
        return Box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    };
    if (damage.size() > 32) {
        for (size_t i = 1; i < damage.size(); ++i) damage[0] = unite(damage[0], damage[i]);
        damage.resize(1);
    }
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < damage.size() && !merged; ++i)
            for (size_t j = i + 1; j < damage.size(); ++j)
                if (Overlap(damage[i].x0, damage[i].y0, damage[i].x1, damage[i].y1, damage[j].x0, damage[j].y0, damage[j].x1,
                            damage[j].y1)) {
                    damage[i] = unite(damage[i], damage[j]);
                    damage.erase(damage.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
    long area = 0;
    for (const Box& d : damage) area += static_cast<long>(d.x1 - d.x0) * (d.y1 - d.y0);
    // SDL scales and turns whole copies before clipping them; clipped, their pixels could
    // land differently, so those are only ever drawn whole.
    for (size_t i = cover; i < now.size(); ++i) {
        const Command& c = *now[i].command;
        const bool whole1to1 = c.kind == Command::Kind::Fill ||
                               (c.kind == Command::Kind::Copy && c.dst.w == static_cast<float>(c.src.w) && c.dst.h == static_cast<float>(c.src.h));
        if (whole1to1) continue;
        const Box& b = now[i].bounds;
        for (const Box& d : damage)
            if (Overlap(b.x0, b.y0, b.x1, b.y1, d.x0, d.y0, d.x1, d.y1)) {
                RunWhole(r, &last, backdrop);
                return whole;
            }
    }
    if (area * 4 >= whole * 3) {  // most of the picture: clipping would only add work
        RunWhole(r, &last, backdrop);
        return whole;
    }
    const size_t first = static_cast<size_t>(now[cover].command - commands_.data());
    for (const Box& d : damage) {
        bool clipped = false, hidden = false;
        SDL_Rect clip{};
        const auto applyClip = [&] {
            Box b = d;
            if (clipped) b = {std::max(b.x0, clip.x), std::max(b.y0, clip.y), std::min(b.x1, clip.x + clip.w), std::min(b.y1, clip.y + clip.h)};
            hidden = b.x1 <= b.x0 || b.y1 <= b.y0;
            const SDL_Rect rect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
            if (!hidden) SDL_RenderSetClipRect(r, &rect);
        };
        applyClip();
        size_t item = cover;
        for (size_t i = first; i < commands_.size(); ++i) {
            const Command& c = commands_[i];
            if (c.kind == Command::Kind::Clip || c.kind == Command::Kind::NoClip) {
                clipped = c.kind == Command::Kind::Clip && ClipsWith(c.src);
                clip = c.src;
                applyClip();
                continue;
            }
            const Box& b = now[item++].bounds;
            if (!hidden && Overlap(b.x0, b.y0, b.x1, b.y1, d.x0, d.y0, d.x1, d.y1)) RunCommand(r, c);
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
    return area;
}

}  // namespace tf
