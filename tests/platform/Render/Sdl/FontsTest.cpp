// The game's font: a face without the game's Chinese glyphs (a Latin-only --font, or a
// fontconfig offering no CJK face) is said once and replaced by one that has them.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>

#include "Platform/Render/Sdl/Fonts.h"

namespace {

// A face that holds Latin letters only; the tests that need one skip without it.
const char* const kLatinOnly = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FontTest : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        if (!std::filesystem::exists(kLatinOnly)) GTEST_SKIP() << "no " << kLatinOnly;
        if (!tf::FindFaceCoveringGameText()) GTEST_SKIP() << "no installed font covers the game's text";
    }
    void TearDown() override { TTF_Quit(); }
};

TEST_F(FontTest, CoverageIsCheckedGlyphByGlyph) {
    EXPECT_FALSE(tf::CoversGameText({kLatinOnly, 0}));
    EXPECT_TRUE(tf::CoversGameText(*tf::FindFaceCoveringGameText()));
    EXPECT_FALSE(tf::CoversGameText({"/nonexistent/font.ttf", 0})) << "a face that does not open covers nothing";
}

TEST_F(FontTest, ALatinOnlyFontIsReplacedAndNamedInTheWarning) {
    testing::internal::CaptureStderr();
    tf::FontLibrary fonts(kLatinOnly);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(fonts.warning().find(kLatinOnly), std::string::npos) << fonts.warning();
    EXPECT_NE(said.find(fonts.warning()), std::string::npos) << "said on stderr: " << said;
    EXPECT_NE(fonts.regularFace().file, kLatinOnly);
    EXPECT_TRUE(tf::CoversGameText(fonts.regularFace()));
    EXPECT_GT(fonts.Advance(U'开', 32, false), 0);
}

TEST_F(FontTest, AFontThatCoversTheTextIsKeptWithoutAWord) {
    const tf::FontFace good = *tf::FindFaceCoveringGameText();
    if (good.index != 0) GTEST_SKIP() << "the covering face is not the first of its file";
    tf::FontLibrary fonts(good.file);
    EXPECT_EQ(fonts.warning(), "");
    EXPECT_EQ(fonts.regularFace().file, good.file);
}

}  // namespace
