// The world's sprite list: it holds exactly the enabled sprite renderers, hands the renderer
// only those in the camera's view, in drawing order, at their drawn positions; and drawn with
// the software renderer, a tiled sprite is its tiles laid one by one, from a texture made once.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "Platform/DrawPositions.h"
#include "Platform/Render/RenderComponents.h"
#include "Platform/Render/Sdl/Fonts.h"
#include "Platform/Render/Sdl/ImageStore.h"
#include "Platform/Render/Sdl/SdlLibraries.h"
#include "Platform/Render/Sdl/SdlRenderer.h"
#include "Platform/Render/Sdl/Window.h"
#include "Platform/Render/SpriteList.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/SceneFile.h"
#include "support/UiWorld.h"
#include "support/TempFolder.h"

namespace tf::test {
namespace {

// At 1280x720 the default view (centre (0, 0), half-height 6) shows x in [-10.67, 10.67] and
// y in [-6, 6], 60 pixels per world unit.
constexpr int kSpriteViewWidth = 1280, kSpriteViewHeight = 720;

/// A camera view that tests move by hand.
struct SpriteFixedView : tf::ViewProvider {
    tf::WorldView view;
    tf::WorldView CurrentView() const override { return view; }
};

/// Draws one object somewhere else than where it is, as the physics smoothing does.
struct ShiftedDrawing : tf::DrawPositions {
    const tf::GameObject* shifted = nullptr;
    tf::Vector3 by{};
    tf::Vector3 DrawPosition(const tf::GameObject& o) const override {
        const tf::Vector3 p = o.position();
        return &o == shifted ? tf::Vector3{p.x + by.x, p.y + by.y, p.z} : p;
    }
};

class SpriteListTest : public ::testing::Test {
protected:
    SpriteListTest() : ui(kSpriteViewWidth, kSpriteViewHeight) {}

    tf::Scene& scene() { return *ui.world().FindScene("Test"); }
    tf::World& world() { return ui.world(); }

    /// A 1x1 sprite (32 pixels at 32 per unit) on a new object.
    tf::SpriteRenderer& Sprite(const std::string& name, tf::Vector2 at, tf::GameObject* parent = nullptr) {
        tf::GameObject* o = parent ? &parent->CreateChild(name) : &scene().CreateRoot(name);
        o->SetLocalPosition({at.x, at.y, 0});
        auto& r = o->AddComponent<tf::SpriteRenderer>();
        r.sprite = "Sprites/tile";
        return r;
    }

    std::vector<tf::VisibleSprite> Visible() {
        std::vector<tf::VisibleSprite> out;
        world().Part<tf::SpriteList>().CollectVisible(world(), tf::VisibleWorldRect(world()), sizeOf, out);
        return out;
    }
    std::vector<std::string> VisibleNames() {
        std::vector<std::string> names;
        for (const auto& v : Visible()) names.push_back(v.object->name());
        return names;
    }

    UiWorld ui;
    tf::SpriteList::SizeOf sizeOf = [](const tf::SpriteRenderer&) { return std::optional<tf::SpriteSize>({32, 32}); };
};

TEST_F(SpriteListTest, HoldsExactlyTheEnabledRenderers) {
    tf::GameObject& group = scene().CreateRoot("Group");
    tf::SpriteRenderer& a = Sprite("A", {0, 0});
    tf::SpriteRenderer& b = Sprite("B", {1, 0}, &group);
    Sprite("C", {2, 0}, &group);
    EXPECT_EQ(world().Part<tf::SpriteList>().size(), 3u);
    a.SetEnabled(false);
    EXPECT_EQ(world().Part<tf::SpriteList>().size(), 2u);
    group.SetActive(false);  // B and C go with their parent
    EXPECT_EQ(world().Part<tf::SpriteList>().size(), 0u);
    group.SetActive(true);
    a.SetEnabled(true);
    EXPECT_EQ(world().Part<tf::SpriteList>().size(), 3u);
    world().Destroy(b.gameObject());
    ui.Frames(1);
    EXPECT_EQ(world().Part<tf::SpriteList>().size(), 2u);
    // Level with each other: A, enabled again after C, is drawn after it.
    EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"C", "A"}));
    world().UnloadSceneAsync("Test");
    ui.Frames(1);
    EXPECT_EQ(world().Part<tf::SpriteList>().size(), 0u);
}

TEST_F(SpriteListTest, HandsOverWhatMeetsTheViewInDrawingOrder) {
    Sprite("Centre", {0, 0});
    Sprite("EdgeInside", {11.1f, 0});    // reaches 10.6: inside by a little
    Sprite("EdgeOutside", {11.2f, 0});   // from 10.7: outside
    Sprite("Above", {0, 6.4f});        // reaches down to 5.9
    Sprite("FarAway", {40, 40});
    tf::SpriteRenderer& turned = Sprite("TurnedInto", {11.3f, 0});  // 45 degrees reach 10.59
    turned.gameObject().SetLocalRotation(45);
    tf::SpriteRenderer& floor = Sprite("Floor", {-30, -30});  // a tiled rectangle from far off
    floor.drawMode = tf::SpriteDrawMode::Tiled;
    floor.size = {80, 80};
    tf::SpriteRenderer& bigger = Sprite("Scaled", {-12, 0});  // three wide, reaches -10.5
    bigger.gameObject().SetLocalScale({3, 1, 1});
    tf::SpriteRenderer& empty = Sprite("NoSprite", {0, 0});
    empty.sprite.clear();
    // Sorting: the floor's layer under everything, then higher y behind lower y.
    floor.sortingLayer = -1;
    tf::SpriteRenderer& overlay = Sprite("Overlay", {0, 5});
    overlay.sortingOrder = 1;
    Sprite("Low", {1, -3});
    Sprite("SameYLater", {0, 0});
    EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"Floor", "Above", "Centre", "EdgeInside", "TurnedInto", "Scaled",
                                                        "SameYLater", "Low", "Overlay"}));
}

TEST_F(SpriteListTest, SpritesSitAtTheirDrawnPositions) {
    ShiftedDrawing drawing;
    world().ProvideService<tf::DrawPositions>(&drawing);
    tf::SpriteRenderer& moved = Sprite("Moved", {-100, 0});
    Sprite("Stays", {2, 1});
    drawing.shifted = &moved.gameObject();
    drawing.by = {101, 0.5f, 0};
    const auto visible = Visible();
    ASSERT_EQ(visible.size(), 2u);
    EXPECT_EQ(visible[0].object->name(), "Stays");
    EXPECT_EQ(visible[1].position, (tf::Vector2{1, 0.5f}));
    world().ProvideService<tf::DrawPositions>(nullptr);
}

TEST_F(SpriteListTest, SceneFilesSetTheDrawModeAndSize) {
    tf::RegisterRenderComponents(world().registry());
    const std::string text = R"({"name": "Floor", "components": [{"type": "SpriteRenderer", "fields":
        {"drawMode": "Tiled", "size": [40, 24]}}]})";
    const auto floor = tf::BuildObject(world(), tf::ParsePrefabText(text, "floor.json"), "floor.json");
    const auto* r = floor->GetComponent<tf::SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->drawMode, tf::SpriteDrawMode::Tiled);
    EXPECT_EQ(r->size, (tf::Vector2{40, 24}));
    const std::string wrong = R"({"name": "Floor", "components": [{"type": "SpriteRenderer", "fields": {"drawMode": "Sliced"}}]})";
    EXPECT_THROW(tf::BuildObject(world(), tf::ParsePrefabText(wrong, "floor.json"), "floor.json"), tf::SceneError);
}

// --- drawn ---

/// A 4x4 sprite whose every pixel differs, so that any shift or flip of a tile shows.
void WriteTile(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = static_cast<Uint8>(40 + 50 * x), p[1] = static_cast<Uint8>(40 + 50 * y), p[2] = static_cast<Uint8>(200 - 30 * x - 10 * y), p[3] = 255;
        }
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

class DrawnSpritesTest : public SpriteListTest {
protected:
    static void SetUpTestSuite() { sdl = new tf::SdlLibraries(); }
    static void TearDownTestSuite() { delete sdl; }

    DrawnSpritesTest() {
        WriteTile(folder.path() / "Sprites" / "tile.png");
        resources = std::make_unique<tf::Resources>(folder.path().string());
        images = std::make_unique<tf::ImageStore>(*resources);
        renderer = std::make_unique<tf::SdlRenderer>(target.renderer(), tf::SdlRenderer::Output::Window, ui.screen(), *images, fonts);
        world().ProvideService<tf::ViewProvider>(&view);
        world().AddSystem(*renderer);
    }
    ~DrawnSpritesTest() override {
        world().RemoveSystem(*renderer);
        world().ProvideService<tf::ViewProvider>(nullptr);
    }

    /// The target's pixels after one frame, 0xAARRGGBB.
    std::vector<Uint32> Frame() {
        ui.Frames(1);
        std::vector<Uint32> pixels(static_cast<size_t>(kSpriteViewWidth) * kSpriteViewHeight);
        SDL_RenderReadPixels(target.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kSpriteViewWidth * 4);
        return pixels;
    }

    static inline tf::SdlLibraries* sdl = nullptr;
    tf::test::TempFolder folder;
    std::unique_ptr<tf::Resources> resources;
    std::unique_ptr<tf::ImageStore> images;
    tf::OffscreenTarget target{kSpriteViewWidth, kSpriteViewHeight};
    tf::FontLibrary fonts;
    std::unique_ptr<tf::SdlRenderer> renderer;
    SpriteFixedView view;
};

struct TiledRow {
    const char* name;
    bool flipX;
};
void PrintTo(const TiledRow& row, std::ostream* os) { *os << row.name; }

class TiledSpriteTest : public DrawnSpritesTest, public ::testing::WithParamInterface<TiledRow> {};

// A 3.5 x 2.25 rectangle from (-1, -1) is 210 x 135 pixels from pixel (580, 420) up; tiles of
// 60 pixels. The same tiles drawn one by one must give the same pixels inside it, and the
// tiled one nothing outside it (the cut tiles at the top and right stay cut).
TEST_P(TiledSpriteTest, IsItsTilesLaidOneByOne) {
    constexpr int kLeft = 580, kBottom = 420, kW = 210, kH = 135;
    tf::SpriteRenderer& tiled = Sprite("Floor", {-1, -1});
    tiled.drawMode = tf::SpriteDrawMode::Tiled;
    tiled.size = {3.5f, 2.25f};
    tiled.pivot = {0, 0};
    tiled.pixelsPerUnit = 4;
    tiled.flipX = GetParam().flipX;
    const std::vector<Uint32> once = Frame();

    tiled.SetEnabled(false);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) {
            tf::SpriteRenderer& t = Sprite("Tile", {-0.5f + static_cast<float>(i), -0.5f + static_cast<float>(j)});
            t.pixelsPerUnit = 4;
            t.flipX = GetParam().flipX;
        }
    const std::vector<Uint32> oneByOne = Frame();

    long inside = 0, differ = 0, spilled = 0;
    for (int y = 0; y < kSpriteViewHeight; ++y)
        for (int x = 0; x < kSpriteViewWidth; ++x) {
            const size_t at = static_cast<size_t>(y) * kSpriteViewWidth + static_cast<size_t>(x);
            const bool in = x >= kLeft && x < kLeft + kW && y >= kBottom - kH && y < kBottom;
            if (in) ++inside, differ += once[at] != oneByOne[at];
            else spilled += once[at] != 0xFF000000u;
        }
    EXPECT_EQ(inside, kW * kH);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(spilled, 0);
    // Tiles start at the lower-left corner: its pixel is the tile's lower-left one (the
    // lower-right one, mirrored), and every pixel of the tile shows somewhere.
    const Uint32 corner = once[static_cast<size_t>(kBottom - 1) * kSpriteViewWidth + kLeft];
    EXPECT_EQ(corner, GetParam().flipX ? 0xFFBEBE50u : 0xFF28BEAAu) << std::hex << corner;
    std::set<Uint32> colours;
    for (int y = kBottom - kH; y < kBottom; ++y)
        for (int x = kLeft; x < kLeft + kW; ++x) colours.insert(once[static_cast<size_t>(y) * kSpriteViewWidth + static_cast<size_t>(x)]);
    EXPECT_EQ(colours.size(), 16u);
}

INSTANTIATE_TEST_SUITE_P(Tiles, TiledSpriteTest, ::testing::Values(TiledRow{"Plain", false}, TiledRow{"Mirrored", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A floor of 2000 sprites and one tiled rectangle under them, the camera walking across it:
// each frame draws exactly the sprites that reach into the view, and once every kind of copy
// exists, moving makes no new texture (the tiled floor's texture is made once).
TEST_F(DrawnSpritesTest, AWalkAcrossAFloorDrawsWhatIsInViewFromTexturesMadeOnce) {
    tf::SpriteRenderer& floor = Sprite("Floor", {0, 0});
    floor.drawMode = tf::SpriteDrawMode::Tiled;
    floor.size = {200, 100};
    floor.pixelsPerUnit = 4;
    floor.sortingLayer = -1;
    std::vector<tf::Vector2> spots;
    for (int i = 0; i < 2000; ++i) {
        spots.push_back({static_cast<float>(i % 100) * 2 - 99, static_cast<float>(i / 100) * 2.5f - 24});
        Sprite("Crate", spots.back()).pixelsPerUnit = 4;
    }
    const auto inView = [&] {
        const tf::Rect v = tf::VisibleWorldRect(world());
        long n = 1;  // the floor
        for (const tf::Vector2 p : spots) n += p.x + 0.5f >= v.x && p.x - 0.5f <= v.xMax() && p.y + 0.5f >= v.y && p.y - 0.5f <= v.yMax();
        return n;
    };
    Frame();
    const long created = renderer->stats().texturesCreated;
    for (int step = 0; step < 40; ++step) {
        view.view.center = {-60 + 3.0f * static_cast<float>(step), 0.37f * static_cast<float>(step % 7)};
        const long before = renderer->stats().spritesDrawn;
        Frame();
        EXPECT_EQ(renderer->stats().spritesDrawn - before, inView()) << "step " << step;
    }
    EXPECT_EQ(renderer->stats().texturesCreated, created);
    EXPECT_LT(inView(), 200);
}

}  // namespace
}  // namespace tf::test
