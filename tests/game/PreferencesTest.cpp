// The preferences file: what is written is read back, a damaged one is set aside and the
// defaults used, and the text speed scales the talk box's typing.
#include <filesystem>
#include <fstream>

#include "Assets/Scripts/Preferences.h"
#include "GameTestSupport.h"

namespace game_test {
namespace {

// Writes, damages and reloads the preferences on disk and checks what Load makes of them. Each
// test that touches the disk has its own TempFolder, so the names AsideNames collects come from
// that test alone. A refused file ends up beside the original place under a name starting with
// preferences.json.damaged-, and AsideNames matches that prefix only at the start of a name,
// because rfind is held to position 0.
std::vector<std::string> AsideNames(const TempFolder& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        if (e.path().filename().string().rfind("preferences.json.damaged-", 0) == 0) out.push_back(e.path().filename().string());
    return out;
}

TEST(PreferencesTest, WhatIsSavedIsReadBackAndNoFileGivesTheDefaults) {
    TempFolder folder;
    const tf::DataFolder data(folder.path().string());
    EXPECT_EQ(Preferences::Load(data), Preferences{});
    // Effects at 40 differs from the default of 100, so a Load that ignored the file would fail
    // here. Music at 0 must come back as a real value, not as a missing one.
    const Preferences chosen{0, 40, true, false, TextSpeed::slow};
    ASSERT_TRUE(chosen.Save(data));
    EXPECT_EQ(Preferences::Load(data), chosen);
    EXPECT_TRUE(AsideNames(folder).empty());
}

TEST(PreferencesTest, ADamagedFileIsSetAsideAndTheDefaultsUsed) {
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"not JSON", "{\"music\": 5"},
        {"not an object", "[1, 2]"},
        {"a volume past 100", "{\"music\": 101}"},
        {"a negative volume", "{\"effects\": -1}"},
        {"a volume not whole", "{\"music\": 50.5}"},
        {"a mute not a flag", "{\"musicMuted\": 1}"},
        {"an unknown speed", "{\"textSpeed\": \"instant\"}"},
        {"a key twice", "{\"music\": 10, \"music\": 20}"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the count below at exactly 1; a shared one would still
        // hold the files set aside by earlier cases.
        TempFolder folder;
        const tf::DataFolder data(folder.path().string());
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Load reads it. The empty case still creates a file.
        std::ofstream(folder / Preferences::kFileName) << c.text;
        EXPECT_EQ(Preferences::Load(data), Preferences{});
        EXPECT_EQ(AsideNames(folder).size(), 1u) << "kept beside, not lost";
        EXPECT_FALSE(std::filesystem::exists(folder / Preferences::kFileName));
    }
}

TEST(PreferencesTest, AFolderInTheFilesPlaceIsSetAsideToo) {
    TempFolder folder;
    const tf::DataFolder data(folder.path().string());
    std::filesystem::create_directory(folder / Preferences::kFileName);
    EXPECT_EQ(Preferences::Load(data), Preferences{});
    EXPECT_EQ(AsideNames(folder).size(), 1u);
    EXPECT_TRUE(Preferences{}.Save(data)) << "and the next save writes a file again";
}

TEST(PreferencesTest, AFileOfAnOlderBuildKeepsTheDefaultsOfWhatItLeavesOut) {
    TempFolder folder;
    std::ofstream(folder / Preferences::kFileName) << "{\"music\": 30}";
    const Preferences p = Preferences::Load(tf::DataFolder(folder.path().string()));
    EXPECT_EQ(p.music, 30);
    EXPECT_EQ(p.effects, 100);
    EXPECT_EQ(p.textSpeed, TextSpeed::normal);
}

TEST(PreferencesTest, MutingSilencesWithoutForgettingTheVolume) {
    Preferences p{60, 100, true, false, TextSpeed::normal};
    EXPECT_EQ(p.MusicGain(), 0);
    // The 60 stays stored while muted, so clearing the flag alone gives 60 / 100 = 0.6.
    p.musicMuted = false;
    EXPECT_FLOAT_EQ(p.MusicGain(), 0.6f);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_LT((Preferences{100, 100, false, false, TextSpeed::fast}.TextWaitFactor()), 1);
    EXPECT_GT((Preferences{100, 100, false, false, TextSpeed::slow}.TextWaitFactor()), 1);
}

}  // namespace
}  // namespace game_test
