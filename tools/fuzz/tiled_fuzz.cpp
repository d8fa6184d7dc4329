// libFuzzer target: the Tiled map reader on arbitrary text. An input is a map's text,
// optionally followed by a NUL byte and the text of a tileset file (.tsj). The map is read as
// if it lay in a private temporary folder; every tileset file it names is written there with
// the tileset text, and every .png image named by a tileset is made there, so both the
// external-tileset and the missing-file paths are exercised. An input naming a file outside
// that folder is rejected before the reader sees it: nothing outside is ever touched.
//
// Whatever the text, reading ends in a map or a TiledMapError; any other exception, a crash,
// a hang or a leak is a finding. A map that reads keeps the reader's promises (layers the size
// of the grid, every tile in a tileset, finite shapes), and its solid cells merge into
// rectangles that cover each solid cell exactly once.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/DataJson.h"
#include "Platform/Tiles/TiledMap.h"

namespace fs = std::filesystem;

namespace {

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "tiled_fuzz: %s\n", what);
        std::abort();
    }
}

// --- the private folder ---

const fs::path& Root() {
    // Never destroyed, so that the clean-up at exit still has it.
    static const fs::path* root = [] {
        std::string pattern = (fs::temp_directory_path() / "twofloors-tiled-fuzz-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr, "cannot make the temporary folder");
        auto* made = new fs::path(pattern);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Root(), ec);
        });
        return made;
    }();
    return *root;
}

// The map sits three folders down, so that names reaching up ("../Tilesets/a.tsj") stay inside.
const std::string& MapFile() {
    static const std::string file = (Root() / "Assets/Resources/Maps/fuzz.tmj").string();
    return file;
}

// How the reader finds a file named in another: beside it, lexically.
fs::path Beside(const fs::path& file, const std::string& relative) {
    return (file.parent_path() / relative).lexically_normal();
}

bool Inside(const fs::path& p) {
    const fs::path rel = p.lexically_relative(Root());
    return !rel.empty() && *rel.begin() != ".." && *rel.begin() != ".";
}

// The string member `name` of `j`, if it is one.
const std::string* StringMember(const nlohmann::json& j, const char* name) {
    if (!j.is_object()) return nullptr;
    const auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

bool EndsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

struct Files {
    std::vector<fs::path> tilesets;  // where the tileset text goes
    std::vector<fs::path> images;    // where an image is made
};

// Every file the reader could open or look at for this input, or false when one is outside.
bool FilesNamed(std::string_view mapText, std::string_view tilesetText, bool haveTileset, Files& out) {
    nlohmann::json map;
    try {
        map = tf::ParseJsonData(mapText);
    } catch (const tf::JsonDataError&) {
        return true;  // the reader refuses it before opening anything
    }
    const auto list = map.is_object() ? map.find("tilesets") : map.end();
    if (!map.is_object() || list == map.end() || !list->is_array()) return true;
    nlohmann::json tileset;
    try {
        if (haveTileset) tileset = tf::ParseJsonData(tilesetText);
    } catch (const tf::JsonDataError&) {
    }
    for (const nlohmann::json& entry : *list) {
        if (const std::string* source = StringMember(entry, "source")) {
            const fs::path file = Beside(MapFile(), *source);
            if (!Inside(file)) return false;
            out.tilesets.push_back(file);
            if (const std::string* image = StringMember(tileset, "image")) {
                const fs::path picture = Beside(file, *image);
                if (!Inside(picture)) return false;
                if (EndsWith(*image, ".png")) out.images.push_back(picture);
            }
        }
        if (const std::string* image = StringMember(entry, "image")) {
            const fs::path picture = Beside(MapFile(), *image);
            if (!Inside(picture)) return false;
            if (EndsWith(*image, ".png")) out.images.push_back(picture);
        }
    }
    return true;
}

void Write(const fs::path& file, std::string_view text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Lay(const Files& files, std::string_view tilesetText, bool haveTileset) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(Root(), ec)) fs::remove_all(e.path(), ec);
    fs::create_directories(fs::path(MapFile()).parent_path(), ec);
    if (haveTileset)
        for (const fs::path& f : files.tilesets) Write(f, tilesetText);
    // The reader only looks that an image is there; a PNG signature makes it look like one.
    for (const fs::path& f : files.images) Write(f, "\x89PNG\r\n\x1a\n");
}

// --- what a map that reads promises ---

bool Finite(float v) { return std::isfinite(v); }

void CheckMap(const tf::TiledMap& m) {
    Require(m.width >= 1 && m.height >= 1 && m.tileWidth >= 1 && m.tileHeight >= 1, "a grid without cells");
    const size_t cells = static_cast<size_t>(m.width) * static_cast<size_t>(m.height);
    for (size_t i = 0; i < m.tilesets.size(); ++i) {
        const tf::TiledTileset& s = m.tilesets[i];
        Require(i == 0 || m.tilesets[i - 1].firstGid <= s.firstGid, "tilesets out of order");
        Require(s.solid.size() == static_cast<size_t>(s.tileCount), "a solid table not the tileset's size");
        Require(Inside(s.image), "an image outside the map's folders");
    }
    for (const tf::TiledLayer& l : m.layers) {
        if (l.kind == tf::TiledLayer::Kind::Tiles) {
            Require(l.cells.size() == cells, "a tile layer not the size of the map");
            std::vector<bool> solid(cells);
            for (size_t i = 0; i < cells; ++i) {
                const std::uint32_t cell = l.cells[i], gid = cell & tf::kTiledGidMask;
                Require((cell & (tf::kTiledFlipD | tf::kTiledFlipHex)) == 0, "a rotated tile");
                if (gid == 0) continue;
                const tf::TiledTileset* s = m.TilesetOf(gid);
                Require(s && gid - s->firstGid < static_cast<std::uint32_t>(s->tileCount), "a tile in no tileset");
                solid[i] = m.IsSolid(cell);
            }
            // Each solid cell lies in exactly one rectangle, and no rectangle leaves the grid.
            std::vector<int> covered(cells, 0);
            for (const tf::CellRect& r : tf::MergeSolidCells(solid, m.width, m.height)) {
                Require(r.columns >= 1 && r.rows >= 1 && r.column >= 0 && r.row >= 0 && r.column + r.columns <= m.width &&
                            r.row + r.rows <= m.height,
                        "a merged rectangle off the grid");
                for (int row = r.row; row < r.row + r.rows; ++row)
                    for (int col = r.column; col < r.column + r.columns; ++col)
                        ++covered[static_cast<size_t>(row) * static_cast<size_t>(m.width) + static_cast<size_t>(col)];
            }
            for (size_t i = 0; i < cells; ++i)
                Require(covered[i] == (solid[i] ? 1 : 0), "merged rectangles miss or overlap a cell");
        } else {
            Require(l.cells.empty(), "an object layer with cells");
            for (const tf::TiledRect& r : l.rects)
                Require(Finite(r.x) && Finite(r.y) && Finite(r.width) && Finite(r.height) && r.width > 0 && r.height > 0,
                        "a rectangle that is not one");
            for (const std::vector<float>& p : l.polygons) {
                Require(p.size() >= 6 && p.size() % 2 == 0, "a polygon without three points");
                for (float v : p) Require(Finite(v), "a polygon point that is not finite");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const bool haveTileset = split != std::string_view::npos;
    const std::string_view mapText = input.substr(0, split);
    const std::string_view tilesetText = haveTileset ? input.substr(split + 1) : std::string_view();

    Files files;
    if (!FilesNamed(mapText, tilesetText, haveTileset, files)) return -1;  // names a file outside: not kept
    Lay(files, tilesetText, haveTileset);
    try {
        CheckMap(tf::ParseTiledMap(mapText, MapFile()));
    } catch (const tf::TiledMapError&) {
    }
    return 0;
}
