// Scene fields that name resources are checked when the scene is read: a sprite that does not
// exist, is no PNG or is larger than any texture, and an animation controller that is missing,
// malformed or names a frame that does not exist, are scene errors naming the object and field.
#include <gtest/gtest.h>

#include "Platform/GameObject.h"
#include "Platform/ImageHeader.h"
#include "Platform/Render/RenderComponents.h"
#include "Platform/SceneFile.h"
#include "Platform/UI/UIComponents.h"
#include "Platform/World.h"
#include "support/TempFolder.h"

namespace tf::test {
namespace {

/// The first 24 bytes of a PNG of that size: signature, IHDR length, type, width and height.
std::string PngHeader(uint32_t width, uint32_t height) {
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
    return b;
}

TEST(ImageHeaderTest, ReadsThePngSizeAndRefusesWhatNoTextureHolds) {
    EXPECT_EQ(ReadPngSize(PngHeader(30000, 20)).value().width, 30000);
    EXPECT_EQ(ReadPngSize(PngHeader(30000, 20)).value().height, 20);
    EXPECT_FALSE(ReadPngSize("GIF89a but longer than twenty-four bytes"));
    EXPECT_FALSE(ReadPngSize(PngHeader(1, 1).substr(0, 23)));
    EXPECT_EQ(ImageHeaderProblem(PngHeader(8192, 8192)), "");
    EXPECT_EQ(ImageHeaderProblem(PngHeader(8193, 4)), "is 8193x4 pixels, more than 8192 a side");
    EXPECT_EQ(ImageHeaderProblem(PngHeader(4, 4294967295u)), "is 4x4294967295 pixels, more than 8192 a side");
    EXPECT_EQ(ImageHeaderProblem(PngHeader(0, 4)), "is a PNG image of no pixels");
    EXPECT_EQ(ImageHeaderProblem("plain text"), "is not a PNG image");
}

class ResourceFieldTest : public ::testing::Test {
protected:
    ResourceFieldTest() {
        temp.Write("Sprites/ok.png", PngHeader(4, 4));
        temp.Write("Sprites/huge.png", PngHeader(30000, 30000));  // a few bytes claiming 3.6 GB of pixels
        temp.Write("Sprites/text.png", "not an image");
        temp.Write("Anim/good.json", R"({"clips": {"idle_down": {"frames": ["Sprites/ok"]}}})");
        temp.Write("Anim/lost_frame.json", R"({"clips": {"idle_down": {"frames": ["Sprites/ok", "Sprites/gone"]}}})");
        temp.Write("Anim/twice.json", R"({"clips": {}, "clips": {}})");
        WorldConfig config;
        config.resourcesDir = temp.path().string();
        world = std::make_unique<World>(config);
        RegisterRenderComponents(world->registry());
        RegisterUIComponents(world->registry());
    }
    /// Builds an object with one component of `type` whose `field` holds `value`; the error text
    /// or empty when it builds.
    std::string Build(const std::string& type, const std::string& field, const std::string& value) {
        const std::string text = R"({"name": "Thing", "components": [{"type": ")" + type + R"(", "fields": {")" + field +
                                 R"(": ")" + value + R"("}}]})";
        try {
            BuildObject(*world, ParsePrefabText(text, "thing.json"), "thing.json");
            return {};
        } catch (const SceneError& e) {
            return e.what();
        }
    }
    TempFolder temp;
    std::unique_ptr<World> world;
};

struct FieldCase {
    const char* name;
    const char* type;
    const char* field;
    const char* value;
    const char* mention;  ///< empty: it builds
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }
class ResourceFieldCases : public ResourceFieldTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(ResourceFieldCases, AreCheckedWhenTheSceneIsRead) {
    const FieldCase& c = GetParam();
    const std::string error = Build(c.type, c.field, c.value);
    if (std::string(c.mention).empty()) {
        EXPECT_EQ(error, "");
        return;
    }
    EXPECT_NE(error.find(std::string("thing.json: /Thing: ") + c.type + "." + c.field), std::string::npos) << error;
    EXPECT_NE(error.find(c.mention), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ResourceFieldCases,
    ::testing::Values(
        FieldCase{"SpriteThatExists", "SpriteRenderer", "sprite", "Sprites/ok", ""},
        FieldCase{"NoSprite", "SpriteRenderer", "sprite", "", ""},
        FieldCase{"MissingSprite", "SpriteRenderer", "sprite", "Sprites/gone", "no sprite \"Sprites/gone\""},
        FieldCase{"HugeSprite", "SpriteRenderer", "sprite", "Sprites/huge", "is 30000x30000 pixels, more than 8192 a side"},
        FieldCase{"SpriteNotAnImage", "SpriteRenderer", "sprite", "Sprites/text", "is not a PNG image"},
        FieldCase{"MissingImageSprite", "Image", "sprite", "Sprites/gone", "no sprite \"Sprites/gone\""},
        FieldCase{"HugeImageSprite", "Image", "sprite", "Sprites/huge", "30000x30000"},
        FieldCase{"Controller", "Animator", "controller", "Anim/good", ""},
        FieldCase{"MissingController", "Animator", "controller", "Anim/nope",
                  "no animation controller \"Anim/nope\" (no file Anim/nope.json under "},
        FieldCase{"ControllerWithALostFrame", "Animator", "controller", "Anim/lost_frame",
                  "lost_frame.json: clips.idle_down: no sprite \"Sprites/gone\""},
        FieldCase{"ControllerWithAKeyTwice", "Animator", "controller", "Anim/twice",
                  "twice.json: at /clips: the key \"clips\" is written twice"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tf::test
