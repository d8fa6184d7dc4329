// The main page drawn offscreen (software renderer, no display) from the real scenes: the
// picture is not blank and the widgets are where the layout puts them; a steady frame makes
// no texture and rasterises no glyph.
#include <set>

#include "OffscreenGame.h"

namespace game_test {
namespace {

constexpr int kPageWidth = 1280, kPageHeight = 720;

class MainPageShot : public ::testing::Test, protected OffscreenGame {
protected:
    static void SetUpTestSuite() { sdl = new tf::SdlLibraries(); }
    static void TearDownTestSuite() { delete sdl; }

    MainPageShot() : OffscreenGame(kPageWidth, kPageHeight) {}
    void Shoot() { OffscreenGame::Shoot("menu.png"); }
    /// How many pixels in a canvas rectangle are near white.
    int WhiteIn(float x, float y, float w, float h) const {
        int n = 0;
        for (float j = y; j < y + h; j += 1.5f)
            for (float i = x; i < x + w; i += 1.5f) {
                const ShotPixel c = At(i, j);
                n += c.r > 220 && c.g > 210 && c.b > 200;
            }
        return n;
    }

    static inline tf::SdlLibraries* sdl = nullptr;
};

TEST_F(MainPageShot, ShowsTheTitlePicturesAndButtonsWhereTheLayoutPutsThem) {
    Frames(59);
    ASSERT_NO_FATAL_FAILURE(Shoot());
    std::set<int> colours;
    for (int y = 0; y < kPageHeight; y += 7)
        for (int x = 0; x < kPageWidth; x += 7) {
            const auto* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 200u) << "not a blank picture";

    const auto near = [](ShotPixel c, ShotPixel want, int tolerance) {
        return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance && std::abs(c.b - want.b) <= tolerance;
    };
    EXPECT_TRUE(near(At(30, 540), {0x2a, 0x24, 0x40}, 3)) << "the page's background";
    // Buttons: 400x124 at 115 above the bottom, 500 apart; rose where no letter is.
    for (float x : {460.0f, 960.0f, 1460.0f}) {
        const ShotPixel side = At(x - 170, 1080 - 115);
        EXPECT_GT(side.r, 170) << x;
        EXPECT_LT(side.g, 120) << x;
        EXPECT_GT(WhiteIn(x - 150, 1080 - 150, 300, 70), 40) << "the label's letters at " << x;
        EXPECT_TRUE(near(At(x, 1080 - 20), {0x2a, 0x24, 0x40}, 3)) << "below the button at " << x;
    }
    // The tagline's letters, and the title's bright letters.
    EXPECT_GT(WhiteIn(500, 335, 900, 60), 40);
    EXPECT_GT(WhiteIn(960, 60, 400, 240), 200);
    // Pictures: ro_m in colour first, then silhouettes (a fresh data folder: no best run).
    const ShotPixel roM = At(207, 640);  // the pictures are centred 95 below the middle
    EXPECT_FALSE(near(roM, {0x12, 0x0e, 0x1a}, 12)) << "ro_m is in colour";
    for (int i = 1; i < 8; ++i) {
        const float x = 960 + (i - 3.5f) * 215;
        EXPECT_TRUE(near(At(x, 640), {0x12, 0x0e, 0x1a}, 12)) << "silhouette " << i;
    }
}

TEST_F(MainPageShot, ASteadyFrameMakesNoTextureAndRasterisesNoGlyph) {
    Frames(59);
    ASSERT_NO_FATAL_FAILURE(Shoot());
    // The characters of the persistent scene idle behind the page, two pictures at 3 a
    // second: drawn every 10 frames over a whole cycle first, each picture has been made.
    for (int i = 0; i < 4; ++i) {
        Frames(9);
        renderer->RequestScreenshot((dir / "idle.png").string());
        Frames(1);
    }
    const tf::RenderStats before = renderer->stats();
    renderer->RequestScreenshot((dir / "again.png").string());
    Frames(1);
    const tf::RenderStats after = renderer->stats();
    EXPECT_EQ(after.frames, before.frames + 1);
    EXPECT_EQ(after.texturesCreated, before.texturesCreated);
    EXPECT_EQ(after.glyphsRasterised, before.glyphsRasterised);
    EXPECT_EQ(after.textLayouts, before.textLayouts);
}

TEST_F(MainPageShot, OffscreenNothingIsDrawnWithoutAScreenshot) {
    Frames(30);
    EXPECT_EQ(renderer->stats().frames, 0);
}

}  // namespace
}  // namespace game_test
