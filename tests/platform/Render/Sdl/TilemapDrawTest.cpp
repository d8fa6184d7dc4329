// Tilemaps drawn by the software renderer: a map's tile layers, drawn from chunks built once,
// give exactly the pixels of its tiles drawn one by one as sprites (flips included), over the
// frame's black and over sprites beneath the map, also when they are flattened over an
// opaque ground or a ground that ends inside a chunk; a map out of the camera's view draws
// nothing; a moving view finds the chunks it comes to built ahead, and lets go of those it
// leaves behind; and a map sits among the sprites by sorting layer. Beside them, the caches
// of sprites: a Tiled sprite's tinted tiles, its clear pixels showing what lies beneath, and
// images let go when unused.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>

#include "Platform/Render/RenderComponents.h"
#include "Platform/Render/Sdl/Fonts.h"
#include "Platform/Render/Sdl/ImageStore.h"
#include "Platform/Render/Sdl/SdlLibraries.h"
#include "Platform/Render/Sdl/SdlRenderer.h"
#include "Platform/Render/Sdl/TileChunks.h"
#include "Platform/Render/Sdl/Window.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Render/WorldProjection.h"
#include "Platform/Tiles/Tilemap.h"
#include "Platform/Tiles/TilemapList.h"
#include "support/UiWorld.h"
#include "support/TempFolder.h"

namespace tf::test {
namespace {

// At 1280x720 the default view (centre (0, 0), half-height 6) shows x in [-10.67, 10.67] and
// y in [-6, 6], 60 pixels per world unit. At 15 map pixels per unit a 32-pixel cell is 128
// target pixels: the 6 x 5 map from (-6, -5) covers pixels x [280, 1048), y [20, 660).
constexpr int kMapViewWidth = 1280, kMapViewHeight = 720;
constexpr int kLeft = 280, kTop = 20, kRight = 1048, kBottom = 660;
constexpr float kPixelsPerUnit = 15;
const tf::Vector2 kOrigin{-6, -5};

struct MapFixedView : tf::ViewProvider {
    tf::WorldView view;
    tf::WorldView CurrentView() const override { return view; }
};

class TilemapDrawTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sdl = new tf::SdlLibraries(); }
    static void TearDownTestSuite() { delete sdl; }

    TilemapDrawTest() : ui(kMapViewWidth, kMapViewHeight) {
        // The small test map and its tiles, also reachable as sprites "Maps/floor_wood" and "Maps/wall_top".
        const std::filesystem::path from = std::filesystem::path(TWOFLOORS_TEST_RESOURCES_DIR) / "Maps";
        std::filesystem::create_directories(folder.path() / "Maps");
        for (const char* f : {"Small.tmj", "walls.tsj", "floor_wood.png", "wall_top.png"})
            std::filesystem::copy_file(from / f, folder.path() / "Maps" / f);
        resources = std::make_unique<tf::Resources>(folder.path().string());
        images = std::make_unique<tf::ImageStore>(*resources);
        renderer = std::make_unique<tf::SdlRenderer>(target.renderer(), tf::SdlRenderer::Output::Window, ui.screen(), *images, fonts);
        world().ProvideService<tf::ViewProvider>(&view);
        world().AddSystem(*renderer);
        data = std::make_shared<const tf::TiledMap>(tf::ReadTiledMap((folder.path() / "Maps" / "Small.tmj").string()));
    }
    ~TilemapDrawTest() override {
        world().RemoveSystem(*renderer);
        world().ProvideService<tf::ViewProvider>(nullptr);
    }

    tf::World& world() { return ui.world(); }
    tf::Scene& scene() { return *world().FindScene("Test"); }

    tf::Tilemap& Map(tf::Vector2 at) {
        tf::GameObject& o = scene().CreateRoot("Map");
        o.SetLocalPosition({at.x, at.y, 0});
        auto& map = o.AddComponent<tf::Tilemap>();
        map.pixelsPerUnit = kPixelsPerUnit;
        map.SetData(data);
        return map;
    }
    tf::SpriteRenderer& Sprite(const std::string& sprite, tf::Vector2 at) {
        tf::GameObject& o = scene().CreateRoot("Tile");
        o.SetLocalPosition({at.x, at.y, 0});
        auto& r = o.AddComponent<tf::SpriteRenderer>();
        r.sprite = sprite;
        r.pixelsPerUnit = kPixelsPerUnit;
        r.pivot = {0, 0};
        return r;
    }

    /// The target's pixels after one frame, 0xAARRGGBB.
    std::vector<Uint32> Frame() {
        ui.Frames(1);
        std::vector<Uint32> pixels(static_cast<size_t>(kMapViewWidth) * kMapViewHeight);
        SDL_RenderReadPixels(target.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kMapViewWidth * 4);
        return pixels;
    }
    static Uint32 At(const std::vector<Uint32>& p, int x, int y) { return p[static_cast<size_t>(y) * kMapViewWidth + static_cast<size_t>(x)]; }

    static inline tf::SdlLibraries* sdl = nullptr;
    tf::test::TempFolder folder;
    UiWorld ui;
    std::unique_ptr<tf::Resources> resources;
    std::unique_ptr<tf::ImageStore> images;
    tf::OffscreenTarget target{kMapViewWidth, kMapViewHeight};
    tf::FontLibrary fonts;
    std::unique_ptr<tf::SdlRenderer> renderer;
    MapFixedView view;
    std::shared_ptr<const tf::TiledMap> data;
};

TEST_F(TilemapDrawTest, IsListedWhileEnabled) {
    tf::Tilemap& map = Map(kOrigin);
    EXPECT_TRUE(world().Part<tf::TilemapList>().Contains(map));
    map.SetEnabled(false);
    EXPECT_FALSE(world().Part<tf::TilemapList>().Contains(map));
    map.SetEnabled(true);
    world().Destroy(map.gameObject());
    ui.Frames(1);
    EXPECT_TRUE(world().Part<tf::TilemapList>().maps().empty());
}

// Both tile layers (the ground with a mirrored cell and an empty one, the walls over it) from
// chunks, against each tile as a sprite at its cell, the walls over the ground.
TEST_F(TilemapDrawTest, ChunksAreTheTilesLaidOneByOne) {
    tf::Tilemap& map = Map(kOrigin);
    const std::vector<Uint32> chunked = Frame();
    EXPECT_EQ(renderer->stats().tileChunksDrawn, 1);  // straight over the frame's black: both layers in one picture

    map.SetEnabled(false);
    const tf::TiledMap& m = *data;
    const float cell = static_cast<float>(m.tileWidth) / kPixelsPerUnit;
    int sprites = 0;
    for (int li = 0; li < 2; ++li)
        for (int r = 0; r < m.height; ++r)
            for (int c = 0; c < m.width; ++c) {
                const std::uint32_t id = m.layers[static_cast<size_t>(li)].cells[static_cast<size_t>(r * m.width + c)];
                if ((id & tf::kTiledGidMask) == 0) continue;
                tf::SpriteRenderer& s = Sprite((id & tf::kTiledGidMask) == 1 ? "Maps/floor_wood" : "Maps/wall_top",
                                               {kOrigin.x + static_cast<float>(c) * cell, kOrigin.y + static_cast<float>(m.height - r - 1) * cell});
                s.flipX = (id & tf::kTiledFlipH) != 0;
                s.sortingOrder = li;
                ++sprites;
            }
    ASSERT_EQ(sprites, 29 + 9);
    const std::vector<Uint32> oneByOne = Frame();

    long differ = 0, spilled = 0, black = 0;
    for (int y = 0; y < kMapViewHeight; ++y)
        for (int x = 0; x < kMapViewWidth; ++x) {
            const bool in = x >= kLeft && x < kRight && y >= kTop && y < kBottom;
            if (in) differ += At(chunked, x, y) != At(oneByOne, x, y), black += At(chunked, x, y) == 0xFF000000u;
            else spilled += At(chunked, x, y) != 0xFF000000u;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(spilled, 0);
    EXPECT_EQ(black, 128L * 128);  // only the empty cell at the bottom right
}

// With the ground's empty cell filled the ground is opaque, and the walls are flattened onto
// it: one picture per chunk, and still exactly the tiles laid one by one.
TEST_F(TilemapDrawTest, LayersOverAnOpaqueGroundAreOnePictureOfTheSamePixels) {
    tf::TiledMap full = *data;
    full.layers[0].cells.back() = 1;
    tf::Tilemap& map = Map(kOrigin);
    map.SetData(std::make_shared<const tf::TiledMap>(full));
    const std::vector<Uint32> flattened = Frame();
    EXPECT_EQ(renderer->stats().tileChunksDrawn, 1);

    map.SetEnabled(false);
    const float cell = static_cast<float>(full.tileWidth) / kPixelsPerUnit;
    for (int li = 0; li < 2; ++li)
        for (int r = 0; r < full.height; ++r)
            for (int c = 0; c < full.width; ++c) {
                const std::uint32_t id = full.layers[static_cast<size_t>(li)].cells[static_cast<size_t>(r * full.width + c)];
                if ((id & tf::kTiledGidMask) == 0) continue;
                tf::SpriteRenderer& s = Sprite((id & tf::kTiledGidMask) == 1 ? "Maps/floor_wood" : "Maps/wall_top",
                                               {kOrigin.x + static_cast<float>(c) * cell, kOrigin.y + static_cast<float>(full.height - r - 1) * cell});
                s.flipX = (id & tf::kTiledFlipH) != 0;
                s.sortingOrder = li;
            }
    const std::vector<Uint32> oneByOne = Frame();
    long differ = 0;
    for (size_t i = 0; i < flattened.size(); ++i) differ += flattened[i] != oneByOne[i];
    EXPECT_EQ(differ, 0);
}

// A hidden layer is not drawn: the ground alone shows its top-right cell, stored mirrored, as
// its left neighbour turned over.
TEST_F(TilemapDrawTest, HiddenLayersAreLeftOutAndFlipsShow) {
    tf::TiledMap groundOnly = *data;
    groundOnly.layers[1].visible = false;
    Map(kOrigin).SetData(std::make_shared<const tf::TiledMap>(groundOnly));
    const std::vector<Uint32> p = Frame();
    EXPECT_EQ(renderer->stats().tileChunksDrawn, 1);
    long turned = 0, plainDiffers = 0;
    for (int y = kTop; y < kTop + 128; ++y)
        for (int x = 0; x < 128; ++x) {
            turned += At(p, kRight - 1 - x, y) != At(p, kRight - 256 + x, y);
            plainDiffers += At(p, kRight - 128 + x, y) != At(p, kRight - 256 + x, y);
        }
    EXPECT_EQ(turned, 0);
    EXPECT_GT(plainDiffers, 0);  // the floor tile is not its own mirror image, so the flip shows
}

// Far from the view the map draws nothing and builds nothing; brought into view it draws its
// two layers, from chunks that later frames only copy.
TEST_F(TilemapDrawTest, AMapOutOfViewDrawsNothing) {
    Map({1000, 1000});
    const std::vector<Uint32> far = Frame();
    EXPECT_EQ(renderer->stats().tileChunksDrawn, 0);
    long lit = 0;
    for (const Uint32 p : far) lit += p != 0xFF000000u;
    EXPECT_EQ(lit, 0);
    const long created = renderer->stats().texturesCreated;

    view.view.center = {1006, 1005};
    Frame();
    EXPECT_EQ(renderer->stats().tileChunksDrawn, 1);
    EXPECT_GT(renderer->stats().texturesCreated, created);
    const long built = renderer->stats().texturesCreated;
    view.view.center = {1006.5f, 1005};
    Frame();
    EXPECT_EQ(renderer->stats().tileChunksDrawn, 2);
    EXPECT_EQ(renderer->stats().texturesCreated, built);
}

// The map's grounds: as read (an empty cell at the bottom right), or ending a column short,
// with the walls reaching past it (the top-right wall) or not. Each is drawn from chunks over
// the frame's black and over wall tiles laid as sprites beneath the map, and must give the
// pixels, alpha included, of its tiles laid one by one over the same: where the ground is
// empty, what lies beneath shows.
TEST_F(TilemapDrawTest, WhatLiesBeneathTheMapShowsWhereItsGroundIsEmpty) {
    struct Case {
        const char* name;
        bool groundShort, topRightWall, beneath;
    };
    const Case cases[] = {
        {"an empty cell, over black", false, true, false},
        {"an empty cell, over sprites", false, true, true},
        {"a ground a column short under a wall, over black", true, true, false},
        {"a ground a column short under a wall, over sprites", true, true, true},
        {"a ground a column short, the walls inside it, over black", true, false, false},
        {"a ground a column short, the walls inside it, over sprites", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<tf::GameObject*> left;
        for (const auto& root : scene().roots()) left.push_back(root.get());
        for (tf::GameObject* root : left) world().Destroy(*root);
        ui.Frames(1);
        tf::TiledMap m = *data;
        if (c.groundShort)
            for (int r = 0; r < m.height; ++r) m.layers[0].cells[static_cast<size_t>(r * m.width + m.width - 1)] = 0;
        if (!c.topRightWall) m.layers[1].cells[static_cast<size_t>(m.width - 1)] = 0;
        const float cell = static_cast<float>(m.tileWidth) / kPixelsPerUnit;
        const auto at = [&](int col, int row) {
            return tf::Vector2{kOrigin.x + static_cast<float>(col) * cell, kOrigin.y + static_cast<float>(m.height - row - 1) * cell};
        };
        if (c.beneath)
            for (int r = 0; r < m.height; ++r)
                for (int col = 0; col < m.width; ++col) Sprite("Maps/wall_top", at(col, r)).sortingLayer = -1;
        tf::Tilemap& map = Map(kOrigin);
        map.SetData(std::make_shared<const tf::TiledMap>(m));
        const std::vector<Uint32> chunked = Frame();
        map.SetEnabled(false);
        for (int li = 0; li < 2; ++li)
            for (int r = 0; r < m.height; ++r)
                for (int col = 0; col < m.width; ++col) {
                    const std::uint32_t id = m.layers[static_cast<size_t>(li)].cells[static_cast<size_t>(r * m.width + col)];
                    if ((id & tf::kTiledGidMask) == 0) continue;
                    tf::SpriteRenderer& s = Sprite((id & tf::kTiledGidMask) == 1 ? "Maps/floor_wood" : "Maps/wall_top", at(col, r));
                    s.flipX = (id & tf::kTiledFlipH) != 0;
                    s.sortingOrder = li;
                }
        const std::vector<Uint32> oneByOne = Frame();
        long differ = 0;
        for (size_t i = 0; i < chunked.size(); ++i) differ += chunked[i] != oneByOne[i];
        EXPECT_EQ(differ, 0);
    }
}

// A map four chunks wide (8 cells each, 1024 pixels here) under a view that walks right
// across it: the first frame builds the two chunks it shows; from then on each chunk is
// built a frame or more before it comes into view, one a frame at most, and those left
// behind are let go, so no more than the view's two and the one ahead are kept.
TEST_F(TilemapDrawTest, AWalkingViewFindsItsChunksBuiltAheadAndLeavesNoneBehind) {
    tf::TiledMap wide = *data;
    wide.width = 4 * tf::TileChunks::kCells;
    for (tf::TiledLayer& layer : wide.layers) {
        if (layer.kind != tf::TiledLayer::Kind::Tiles) continue;
        const bool ground = &layer == &wide.layers[0];
        layer.cells.assign(static_cast<size_t>(wide.width * wide.height), ground ? 1u : 0u);
        if (!ground)
            for (int c = 0; c < wide.width; c += 3) layer.cells[static_cast<size_t>(c)] = 2;  // walls along the top row
    }
    const float cell = static_cast<float>(wide.tileWidth) / kPixelsPerUnit;
    const tf::Vector2 origin{-10, -5};  // the view's left edge at x = -10.67 starts just left of the map
    Map(origin).SetData(std::make_shared<const tf::TiledMap>(wide));
    Frame();
    const tf::RenderStats first = renderer->stats();
    ASSERT_EQ(first.tileChunksDrawn, 2);
    ASSERT_EQ(first.tileChunksBuilt, 2);
    const long oneChunk = first.tileChunkBytes / 2;
    tf::RenderStats last = first;
    long lastShown = 2;
    int entered = 0;
    const float mapRight = origin.x + static_cast<float>(wide.width) * cell;
    for (int frame = 0; view.view.center.x + 10.67f < mapRight; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        view.view.center.x += 0.25f;  // 15 pixels a frame
        Frame();
        const tf::RenderStats now = renderer->stats();
        const long shown = now.tileChunksDrawn - last.tileChunksDrawn;  // one picture per chunk over black
        EXPECT_LE(now.tileChunksBuilt - last.tileChunksBuilt, 1);
        if (shown > lastShown) {
            ++entered;
            EXPECT_EQ(now.tileChunksBuilt, last.tileChunksBuilt) << "a chunk came into view unbuilt";
        }
        EXPECT_LE(now.tileChunkBytes, 3 * oneChunk);
        lastShown = shown;
        last = now;
    }
    EXPECT_EQ(entered, 2);  // the third and the fourth chunk came into view
    EXPECT_EQ(last.tileChunksBuilt, 4);
}

// A map destroyed with its data (its floor unloaded) takes its chunks with it on the frame
// after, without waiting for them to go unused.
TEST_F(TilemapDrawTest, AMapGoneTakesItsChunksWithIt) {
    tf::Tilemap& map = Map(kOrigin);
    map.SetData(std::make_shared<const tf::TiledMap>(*data));
    Frame();
    ASSERT_GT(renderer->stats().tileChunkBytes, 0);
    world().Destroy(map.gameObject());
    Frame();  // the map goes at the end of this frame
    Frame();
    EXPECT_EQ(renderer->stats().tileChunkBytes, 0);
}

// A map no longer drawn while its data lives on (disabled, or its scene unloaded with the
// data kept elsewhere) lets go of its chunks within a sixth of a second, not the two seconds
// an unused chunk waits; drawn again, it shows what it showed.
TEST_F(TilemapDrawTest, AMapNoLongerDrawnLetsGoOfItsChunksSoon) {
    tf::Tilemap& map = Map(kOrigin);
    const std::vector<Uint32> before = Frame();
    ASSERT_GT(renderer->stats().tileChunkBytes, 0);
    map.SetEnabled(false);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_GT(renderer->stats().tileChunkBytes, 0) << "kept over a few frames";
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(renderer->stats().tileChunkBytes, 0);
    map.SetEnabled(true);
    EXPECT_EQ(Frame(), before);
}

// --- the caches of sprites drawn beside a map ---

// A Tiled sprite's tint is multiplied into its block of tiles; one whose colour keeps changing
// gets one block of white tiles and tinted copies, not a texture per colour, and shows what a
// fresh renderer shows for its last colour.
TEST_F(TilemapDrawTest, ATiledSpriteWhoseColourChangesMakesNoTexturePerColour) {
    tf::SpriteRenderer& rug = Sprite("Maps/floor_wood", {-5, -4});
    rug.drawMode = tf::SpriteDrawMode::Tiled;
    rug.size = {9.5f, 7.3f};  // tiles cut at the top and the right
    rug.color = {0.86f, 0.9f, 1, 1};
    Frame();
    rug.color = {1, 0.5f, 0.5f, 1};
    Frame();
    const long made = renderer->stats().texturesCreated;
    std::vector<Uint32> last;
    for (int i = 0; i < 5; ++i) {
        rug.color = {1, 0.5f + 0.1f * static_cast<float>(i), 0.3f, i % 2 ? 1.0f : 0.7f};
        last = Frame();
    }
    EXPECT_EQ(renderer->stats().texturesCreated, made);

    tf::OffscreenTarget freshTarget{kMapViewWidth, kMapViewHeight};
    tf::SdlRenderer fresh(freshTarget.renderer(), tf::SdlRenderer::Output::Window, ui.screen(), *images, fonts);
    world().RemoveSystem(*renderer);
    world().AddSystem(fresh);
    ui.Frames(1);
    std::vector<Uint32> freshPixels(static_cast<size_t>(kMapViewWidth) * kMapViewHeight);
    SDL_RenderReadPixels(freshTarget.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, freshPixels.data(), kMapViewWidth * 4);
    world().RemoveSystem(fresh);
    world().AddSystem(*renderer);
    long differ = 0;
    for (size_t i = 0; i < last.size(); ++i) differ += last[i] != freshPixels[i];
    EXPECT_EQ(differ, 0);
}

// Tiled sprites of one tile at several sizes share one block of it, as large as the largest
// needs: a smaller one copies a part of it (laid from its own corner), and one that needs
// more makes it again larger. Each shows what a fresh renderer, which makes a block of that
// sprite's own size, shows of it alone.
TEST_F(TilemapDrawTest, TiledSpritesOfOneTileShareOneBlockAsLargeAsTheLargestNeeds) {
    std::vector<tf::SpriteRenderer*> rugs;
    const auto rugAt = [&](tf::Vector2 at, tf::Vector2 size) {
        tf::SpriteRenderer& rug = Sprite("Maps/floor_wood", at);
        rug.drawMode = tf::SpriteDrawMode::Tiled;
        rug.size = size;
        rugs.push_back(&rug);
    };
    rugAt({-9, -5}, {2, 1.5f});  // 120 x 90 pixels: a block of one tile
    Frame();
    const long one = renderer->stats().texturesCreated;
    rugAt({-6, -5}, {9.5f, 7.3f});  // 570 x 438: a block of four by four tiles, made anew
    Frame();
    EXPECT_EQ(renderer->stats().texturesCreated, one + 1);
    const long made = renderer->stats().texturesCreated;
    rugAt({5, 1}, {3.3f, 4.1f});  // these fit in it
    rugAt({6, -5}, {1.2f, 0.9f});
    Frame();
    EXPECT_EQ(renderer->stats().texturesCreated, made);

    for (size_t i = 0; i < rugs.size(); ++i) {
        SCOPED_TRACE("rug " + std::to_string(i));
        for (size_t j = 0; j < rugs.size(); ++j) rugs[j]->SetEnabled(j == i);
        const std::vector<Uint32> shared = Frame();
        tf::OffscreenTarget freshTarget{kMapViewWidth, kMapViewHeight};
        tf::SdlRenderer fresh(freshTarget.renderer(), tf::SdlRenderer::Output::Window, ui.screen(), *images, fonts);
        world().RemoveSystem(*renderer);
        world().AddSystem(fresh);
        ui.Frames(1);
        std::vector<Uint32> alone(static_cast<size_t>(kMapViewWidth) * kMapViewHeight);
        SDL_RenderReadPixels(freshTarget.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, alone.data(), kMapViewWidth * 4);
        world().RemoveSystem(fresh);
        world().AddSystem(*renderer);
        long differ = 0;
        for (size_t p = 0; p < shared.size(); ++p) differ += shared[p] != alone[p];
        EXPECT_EQ(differ, 0);
    }
    EXPECT_EQ(renderer->stats().texturesCreated, made);
}

// A Tiled sprite whose tile has clear pixels lets what lies beneath show through them, and
// one of an opaque tile covers it: whether its block blends is told from the image's pixels.
TEST_F(TilemapDrawTest, ATiledSpriteShowsWhatLiesBeneathThroughItsClearPixelsOnly) {
    // 8x8 tiles, one with its left half clear, one opaque; at 15 pixels a unit and 60 on the
    // target each pixel is 4x4, a tile 32x32.
    constexpr Uint32 kBlue = 0xff2040c0u;
    for (const bool clearHalf : {true, false}) {
        SDL_Surface* tile = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) static_cast<Uint32*>(tile->pixels)[y * tile->pitch / 4 + x] = clearHalf && x < 4 ? 0u : kBlue;
        ASSERT_EQ(IMG_SavePNG(tile, (folder.path() / "Maps" / (clearHalf ? "half.png" : "full.png")).string().c_str()), 0);
        SDL_FreeSurface(tile);
    }
    tf::SpriteRenderer& beneath = Sprite("Maps/floor_wood", {-1, -1});
    beneath.sortingOrder = -1;
    const std::vector<Uint32> alone = Frame();
    for (const bool clearHalf : {true, false}) {
        SCOPED_TRACE(clearHalf ? "half clear" : "opaque");
        tf::SpriteRenderer& rug = Sprite(clearHalf ? "Maps/half" : "Maps/full", {-1, -1});
        rug.drawMode = tf::SpriteDrawMode::Tiled;
        rug.size = {2, 2};  // 120 x 120 pixels from (580, 300)
        const std::vector<Uint32> over = Frame();
        long wrong = 0;
        for (int y = 300; y < 420; ++y)
            for (int x = 580; x < 700; ++x) wrong += At(over, x, y) != (clearHalf && (x - 580) % 32 < 16 ? At(alone, x, y) : kBlue);
        EXPECT_EQ(wrong, 0);
        EXPECT_NE(At(alone, 590, 310), kBlue);  // the floor beneath is not the rug's colour
        world().Destroy(rug.gameObject());
        ui.Frames(1);
    }
}

// An image's texture not drawn for a while is let go, with the copies made of it, and made
// again, the same, when the sprite shows again.
TEST_F(TilemapDrawTest, AnImageUnusedForAWhileIsLetGoAndMadeAgainAlike) {
    tf::SpriteRenderer& tile = Sprite("Maps/wall_top", {-2, -1});
    tf::SpriteRenderer& other = Sprite("Maps/floor_wood", {2, 1});
    const std::vector<Uint32> before = Frame();
    const long made = renderer->stats().texturesCreated;
    tile.SetEnabled(false);
    ui.Frames(60);
    tile.SetEnabled(true);
    EXPECT_EQ(Frame(), before);
    EXPECT_EQ(renderer->stats().texturesCreated, made) << "kept while recently drawn";
    tile.SetEnabled(false);
    ui.Frames(200);
    tile.SetEnabled(true);
    EXPECT_EQ(Frame(), before);
    EXPECT_GT(renderer->stats().texturesCreated, made) << "its texture and scaled copy made again";
    (void)other;
}

struct LayerRow {
    const char* name;
    int mapLayer, spriteLayer;
    bool spriteShows;
};
void PrintTo(const LayerRow& row, std::ostream* os) { *os << row.name; }
class TilemapLayerTest : public TilemapDrawTest, public ::testing::WithParamInterface<LayerRow> {};

// A wall tile as a sprite over the middle of the floor: its own sorting layer or a higher one
// shows it over the map, a lower one hides it under the map.
TEST_P(TilemapLayerTest, SitsBelowTheSpritesOfItsSortingLayer) {
    tf::Tilemap& map = Map(kOrigin);
    map.sortingLayer = GetParam().mapLayer;
    const std::vector<Uint32> plain = Frame();
    tf::SpriteRenderer& s = Sprite("Maps/wall_top", {kOrigin.x + 2 * 32 / kPixelsPerUnit, kOrigin.y + 2 * 32 / kPixelsPerUnit});
    s.sortingLayer = GetParam().spriteLayer;
    const std::vector<Uint32> with = Frame();
    // The cell of column 2, row 2 from the top holds floor only.
    long changed = 0;
    for (int y = kTop + 256; y < kTop + 384; ++y)
        for (int x = kLeft + 256; x < kLeft + 384; ++x) changed += At(plain, x, y) != At(with, x, y);
    if (GetParam().spriteShows) EXPECT_GT(changed, 128 * 64);
    else EXPECT_EQ(changed, 0);
}

INSTANTIATE_TEST_SUITE_P(Layers, TilemapLayerTest,
                         ::testing::Values(LayerRow{"SameLayer", 0, 0, true}, LayerRow{"HigherSprite", -1, 0, true},
                                           LayerRow{"LowerSprite", 1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf::test
