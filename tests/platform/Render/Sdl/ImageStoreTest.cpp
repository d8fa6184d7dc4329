// Images are checked by their header before they are decoded: a few hundred bytes claiming
// 30000x30000 pixels are refused with a clear error, never handed to the decoder (which would
// allocate 3.6 GB); a small PNG still decodes, only when its pixels are taken (a size is read
// from the header alone); a PNG whose pixels are broken is no image once that shows.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "Platform/LateFiles.h"
#include "Platform/Render/Sdl/ImageStore.h"
#include "Platform/Resources.h"
#include "support/TempFolder.h"

namespace tf::test {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

/// A real PNG of `width` x `height`, then its header rewritten to claim another size (the
/// IHDR checksum no longer matches, which no decoder gets to see).
std::string Png(int width, int height, uint32_t claimWidth = 0, uint32_t claimHeight = 0) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0xff00ff00);
    std::string bytes(4096, '\0');
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    IMG_SavePNG_RW(s, rw, 0);
    bytes.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
    };
    if (claimWidth) put(16, claimWidth);
    if (claimHeight) put(20, claimHeight);
    return bytes;
}

TEST(ImageStoreTest, AnImageClaimingMoreThanATextureHoldsIsRefusedBeforeDecoding) {
    tf::test::TempFolder temp;
    temp.Write("Sprites/small.png", Png(3, 2));
    temp.Write("Sprites/huge.png", Png(2, 2, 30000, 30000));
    temp.Write("Sprites/text.png", "not an image at all, just some words");
    const tf::Resources resources(temp.path().string());
    tf::ImageStore store(resources);

    ASSERT_TRUE(store.SizeOf("Sprites/small"));
    EXPECT_EQ(store.SizeOf("Sprites/small")->width, 3);
    EXPECT_EQ(store.SizeOf("Sprites/small")->height, 2);
    EXPECT_EQ(store.decodedCount(), 0) << "a size decodes nothing";
    SDL_Surface* small = store.TakePixels("Sprites/small");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->w, 3);
    EXPECT_EQ(small->h, 2);
    SDL_FreeSurface(small);
    EXPECT_EQ(store.decodedCount(), 1);

    CaptureStderr();
    EXPECT_FALSE(store.SizeOf("Sprites/huge"));
    EXPECT_FALSE(store.SizeOf("Sprites/text"));
    const std::string log = GetCapturedStderr();
    EXPECT_EQ(store.TakePixels("Sprites/huge"), nullptr);
    EXPECT_EQ(store.TakePixels("Sprites/text"), nullptr);
    EXPECT_EQ(store.decodedCount(), 1) << "neither reached the decoder";
    EXPECT_NE(log.find("cannot use the image " + (temp / "Sprites/huge.png") +
                       ": it is 30000x30000 pixels, more than 8192 a side"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(temp / "Sprites/text.png" + ": it is not a PNG image"), std::string::npos) << log;
}

TEST(ImageStoreTest, APngWithBrokenPixelsHasASizeUntilItsPixelsAreTaken) {
    tf::test::TempFolder temp;
    std::string png = Png(4, 4);
    for (size_t i = 40; i < png.size() - 12; ++i) png[i] = static_cast<char>(png[i] ^ 0x5a);  // the header stays, the data does not
    temp.Write("Sprites/broken.png", png);
    const tf::Resources resources(temp.path().string());
    tf::ImageStore store(resources);
    ASSERT_TRUE(store.SizeOf("Sprites/broken"));
    CaptureStderr();
    EXPECT_EQ(store.TakePixels("Sprites/broken"), nullptr);
    const std::string log = GetCapturedStderr();
    EXPECT_NE(log.find("cannot use the image " + (temp / "Sprites/broken.png") + ": it cannot be decoded"), std::string::npos) << log;
    EXPECT_FALSE(store.SizeOf("Sprites/broken")) << "no image from then on";
}

TEST(ImageStoreTest, APictureOnItsWayIsNoneWithoutAWordAndIsReadOnceIn) {
    tf::test::TempFolder temp;
    temp.Write("Sprites/CGs/end1.png", Png(4, 4));  // the folder is there, and listed first
    const tf::Resources resources(temp.path().string());
    tf::ImageStore store(resources);
    ASSERT_TRUE(store.SizeOf("Sprites/CGs/end1"));
    tf::late_files::Expect({temp / "Sprites/CGs/end2.png"});
    CaptureStderr();
    EXPECT_FALSE(store.SizeOf("Sprites/CGs/end2"));
    EXPECT_EQ(store.TakePixels("Sprites/CGs/end2"), nullptr);
    EXPECT_EQ(GetCapturedStderr(), "") << "on its way is no error";
    EXPECT_TRUE(store.Coming("Sprites/CGs/end2"));
    temp.Write("Sprites/CGs/end2.png", Png(5, 3));
    tf::late_files::Arrived();
    ASSERT_TRUE(store.SizeOf("Sprites/CGs/end2")) << "not kept as missing";
    EXPECT_EQ(store.SizeOf("Sprites/CGs/end2")->width, 5);
    SDL_Surface* pixels = store.TakePixels("Sprites/CGs/end2");
    ASSERT_NE(pixels, nullptr);
    SDL_FreeSurface(pixels);
    tf::late_files::GiveUp();
}

}  // namespace
}  // namespace tf::test
