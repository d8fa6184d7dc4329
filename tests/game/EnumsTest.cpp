// The enumerations as the game uses their text forms: every scene name is a scene file, every
// track a packaged piece of music, every character an animation; each text reads back as its
// value (scene files name values by text) and no two values of one enumeration share a text.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <type_traits>

#include "Assets/Scripts/Enums.h"
#include "Assets/Scripts/Extensions.h"
#include "Platform/Resources.h"

namespace {

// Checks the enumerations against the asset tree and against their own text forms. Texts() turns
// an enumeration into the set of its texts; the first three tests look those up as files below
// kAssets or compare the sets with each other. ExpectTextsReadBack() uses the same set to find
// duplicates, then converts each text back to its value. The asset directory is compiled in
// through a macro, so the file checks don't depend on the working directory.
const std::string kAssets = TWOFLOORS_ASSETS_DIR;

template <class E>
std::set<std::string> Texts() {
    // A set merges equal texts, so a result smaller than the enumeration's count means that two
    // values share one.
    std::set<std::string> out;
    for (int i = 0; i < Extensions::GetEnumCount<E>(); ++i) out.emplace(ToText(static_cast<E>(i)));
    return out;
}

TEST(EnumTextTest, EverySceneNameIsASceneFile) {
    for (const std::string& name : Texts<SceneName>())
        EXPECT_TRUE(std::filesystem::is_regular_file(kAssets + "/Scenes/" + name + ".json")) << name;
}

TEST(EnumTextTest, EveryTrackIsPackaged) {
    const tf::Resources resources(kAssets + "/Resources");
    for (const std::string& name : Texts<BGMid>()) EXPECT_NE(resources.FindFile("BGM/" + name), "") << name;
}

TEST(EnumTextTest, EveryCharacterHasAnAnimationAndIsANameWithATheme) {
    const tf::Resources resources(kAssets + "/Resources");
    const std::set<std::string> names = Texts<CharaName>(), themes = Texts<CharaTheme>();
    for (const std::string& id : Texts<CharaID>()) {
        EXPECT_NE(resources.FindFile("Anim/" + id), "") << id;
        // The first underscore splits the id: "va_gb" gives the name "va" and the theme "gb". The
        // assertion must come before the substr calls, because npos + 1 wraps to 0 and both
        // lookups would then test the whole id.
        const size_t cut = id.find('_');
        ASSERT_NE(cut, std::string::npos) << id;
        EXPECT_TRUE(names.contains(id.substr(0, cut))) << id;
        EXPECT_TRUE(themes.contains(id.substr(cut + 1))) << id;
    }
    // Each id was split into a known name and theme above, so equal counts leave no combination
    // out: 2 names and 3 themes would need 6 ids.
    EXPECT_EQ(Texts<CharaID>().size(), names.size() * themes.size()) << "every name in every theme";
}

template <class E>
void ExpectTextsReadBack(const char* enumeration) {
    static_assert(std::is_same_v<std::underlying_type_t<E>, std::int32_t>, "saved and read as a 32-bit int");
    const int count = Extensions::GetEnumCount<E>();
    EXPECT_EQ(Texts<E>().size(), static_cast<size_t>(count)) << enumeration << ": two values share a text";
    for (int i = 0; i < count; ++i) {
        const E value = static_cast<E>(i);
        // A text that can't be read gives nullopt, which never equals a value, so this fails for
        // it too.
        EXPECT_EQ(tf::EnumFromName<E>(ToText(value)), value) << enumeration << " " << i;
    }
    EXPECT_EQ(tf::EnumFromName<E>("no such value"), std::nullopt) << enumeration;
}

TEST(EnumTextTest, EveryTextReadsBackAsItsValue) {
    ExpectTextsReadBack<SceneName>("SceneName");
    ExpectTextsReadBack<CharaID>("CharaID");
    ExpectTextsReadBack<ItemID>("ItemID");
    ExpectTextsReadBack<BGMid>("BGMid");
    ExpectTextsReadBack<CharaName>("CharaName");
    ExpectTextsReadBack<CharaTheme>("CharaTheme");
    ExpectTextsReadBack<UIPage>("UIPage");
    ExpectTextsReadBack<ButtonType>("ButtonType");
    ExpectTextsReadBack<EndingShow_State>("EndingShow_State");
    ExpectTextsReadBack<GameState>("GameState");
    ExpectTextsReadBack<UIAnimType>("UIAnimType");
}

TEST(EnumTextTest, SingleValuesByNumber) {
    // Reading back would still succeed if values were reordered; these fixed pairs tie numbers to
    // texts.
    EXPECT_EQ(ToText(static_cast<CharaID>(5)), "va_gb");
    EXPECT_EQ(ToText(static_cast<SceneName>(0)), "MainMenu");
    EXPECT_EQ(ToText(GameState::gallery), "gallery");
    EXPECT_EQ(static_cast<int>(UIPage::endingShow), 2) << "a page's number is its child index in the menu";
}

}  // namespace
