// The game's font: a face without the game's Chinese glyphs (a Latin-only --font, or a
// fontconfig offering no CJK face) is said once and replaced by one that has them.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>

#include "Platform/LateFiles.h"
#include "Platform/Render/Sdl/Fonts.h"
#include "support/TempFolder.h"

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

// The browser page's font comes in two: the game's own characters first, and a fuller face
// with the common ones a typed name may use, which replaces it once it is in.
TEST_F(FontTest, AFullerFaceOnItsWayReplacesTheFontOnceIn) {
    const tf::FontFace good = *tf::FindFaceCoveringGameText();
    if (good.index != 0) GTEST_SKIP() << "the covering face is not the first of its file";
    tf::test::TempFolder temp;
    const std::string fuller = temp / "font-full.otf";
    tf::FontLibrary fonts(good.file);
    tf::late_files::Expect({fuller});
    fonts.TakeWhenIn(fuller);
    const int advance = fonts.Advance(U'开', 32, false);
    EXPECT_EQ(fonts.regularFace().file, good.file) << "kept while the fuller face is on its way";
    std::filesystem::copy_file(good.file, fuller);
    fonts.Metrics(32, false);  // in use while the file is there but not said to be in
    EXPECT_EQ(fonts.regularFace().file, good.file) << "in only once the page says so";
    tf::late_files::Arrived();
    EXPECT_EQ(fonts.Advance(U'开', 32, false), advance) << "the same glyphs from the fuller face";
    EXPECT_EQ(fonts.regularFace().file, fuller);
}

TEST_F(FontTest, AFullerFaceThatNeverCameLeavesTheFontAsItWas) {
    const tf::FontFace good = *tf::FindFaceCoveringGameText();
    if (good.index != 0) GTEST_SKIP() << "the covering face is not the first of its file";
    tf::test::TempFolder temp;
    tf::FontLibrary fonts(good.file);
    tf::late_files::Expect({temp / "font-full.otf"});
    fonts.TakeWhenIn(temp / "font-full.otf");
    tf::late_files::GiveUp();
    EXPECT_GT(fonts.Advance(U'开', 32, false), 0);
    EXPECT_EQ(fonts.regularFace().file, good.file);
}

}  // namespace
