// The tuning values: the default settings list as the save store builds it, and what applying
// a list changes (the lens size from index 6, never cameraOrthoSize itself).
#include <gtest/gtest.h>

#include "Assets/Scripts/Enums.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/VCamera.h"
#include "GameTestSupport.h"

namespace game_test {
namespace {

// Copies into a plain vector so that a whole list can be compared with literal values in one
// expectation.
std::vector<int> SettingValues(const TrackedList<int32_t>& l) { return {l.begin(), l.end()}; }
TrackedList<int32_t> SettingsListOf(std::initializer_list<int32_t> values) {
    TrackedList<int32_t> l;
    for (int v : values) l.Add(v);
    return l;
}

// Equal values alone would not prove how the list was made, so the test also pins its bookkeeping:
// seven values added one at a time are expected to leave a version of 7 and a capacity of 8.
TEST(SettingsListTest, TheDefaultListIsBuiltValueByValue) {
    const tf::World world{tf::WorldConfig{}};
    const TrackedList<int32_t> list = Settings::BuildSettingsList(world);
    EXPECT_EQ(SettingValues(list), (std::vector<int>{400, 300, 2, 99, 20, 15, 6}));
    EXPECT_EQ(list.Capacity(), 8);
    EXPECT_EQ(list.Version(), 7);
}

// Changes the values at index 3 (time_all) and index 6 (cameraOrthoSize), so a list of fixed
// defaults would fail here.
TEST(SettingsListTest, TheListIsBuiltFromTheCurrentValues) {
    tf::World world{tf::WorldConfig{}};
    Kept(world).settings.time_all = 120;
    Kept(world).settings.cameraOrthoSize = 9;
    EXPECT_EQ(SettingValues(Settings::BuildSettingsList(world)), (std::vector<int>{400, 300, 2, 120, 20, 15, 9}));
}

TEST(SettingsListTest, TheGallerysPictureNamesFollowTheCharacters) {
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Settings::cg_charaNames[static_cast<size_t>(i)], ToText(static_cast<CharaID>(i))) << i;
}

// Both worlds are alive at once, and the fresh one is created after the other was overwritten.
// Values shared between worlds would therefore show up as ones in the fresh list, or as defaults
// in the changed one.
TEST(SettingsListTest, EachWorldStartsFromTheNumbersAFreshStartHasAndKeepsItsOwn) {
    tf::World changed{tf::WorldConfig{}};
    KeptState::SettingsValues& v = Kept(changed).settings;
    // Fills all eleven values by position. Seven of them appear in the settings list; the other
    // four do not, so they are read one by one below.
    v = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const tf::World fresh{tf::WorldConfig{}};
    EXPECT_EQ(SettingValues(Settings::BuildSettingsList(fresh)), (std::vector<int>{400, 300, 2, 99, 20, 15, 6}));
    const KeptState::SettingsValues& d = Kept(fresh).settings;
    EXPECT_EQ(d.times_end, 7);
    EXPECT_EQ(d.time_CGWait, 3);
    EXPECT_EQ(d.Rate_disInLine, 10);
    EXPECT_EQ(d.trackUnit, 0.05f);
    EXPECT_EQ(SettingValues(Settings::BuildSettingsList(changed)), (std::vector<int>{1, 1, 1, 1, 1, 1, 1}));
}

/// A world with just the save store and the camera rig.
class ApplySettingsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
        tf::Scene& s = world().CreateScene("Persistent");
        store = &s.CreateRoot("SaveManager").AddComponent<SaveManager>();
        camera = &s.CreateRoot("VCamera").AddComponent<VCamera>();
        camera->orthoSize = 3;  // not the default, so that applying the default shows
    }
    SaveManager* store = nullptr;
    VCamera* camera = nullptr;
};

// The list needs at least seven values, because the test reads v[0] to v[6] without checking the
// size.
struct ApplyCase {
    const char* name;
    std::vector<int> list;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages in place of the struct's raw bytes.
void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the shared fixture by a second base, so the plain TEST_F tests below can
// use the same fixture without one.
class ApplyListTest : public ApplySettingsTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ApplyListTest, SetsTheFirstSixValuesAndTheLensButNotCameraOrthoSize) {
    const auto& v = GetParam().list;
    TrackedList<int32_t> list;
    for (int x : v) list.Add(x);
    // Puts the list straight into the kept state, so the test depends on neither LoadSettings nor
    // a file.
    Kept(world()).saves.settingsData = IntListData(list);

    store->SetSettings();

    EXPECT_EQ(Kept(world()).settings.speed_person, v[0]);
    EXPECT_EQ(Kept(world()).settings.speed_enemy, v[1]);
    EXPECT_EQ(Kept(world()).settings.time_PointWait_enemy, v[2]);
    EXPECT_EQ(Kept(world()).settings.time_all, v[3]);
    EXPECT_EQ(Kept(world()).settings.time_add_partner, v[4]);
    EXPECT_EQ(Kept(world()).settings.rankingListCountMax, v[5]);
    EXPECT_EQ(camera->orthoSize, static_cast<float>(v[6]));
    // Still the default 6, while the cases put 8, 12 and 1 at index 6, so a write to this value
    // would be noticed in each of them.
    EXPECT_EQ(Kept(world()).settings.cameraOrthoSize, 6);
}

INSTANTIATE_TEST_SUITE_P(Lists, ApplyListTest,
                         ::testing::Values(ApplyCase{"LensEight", {400, 300, 2, 99, 20, 15, 8}},
                                           ApplyCase{"AllChanged", {401, 299, 5, 60, 0, 3, 12}},
                                           // Any int is accepted, unchecked.
                                           ApplyCase{"Unchecked", {-1, 0, -7, 0, -20, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The default list repeats the values already in force, so the first six look untouched, while the
// lens moves from the fixture's 3 to 6.
TEST_F(ApplySettingsTest, WithNoSavedListStartUpChangesOnlyTheLens) {
    store->LoadSettings();
    EXPECT_EQ(SettingValues(Kept(world()).saves.settingsData.list), (std::vector<int>{400, 300, 2, 99, 20, 15, 6}));
    EXPECT_EQ(Kept(world()).settings.speed_person, 400);
    EXPECT_EQ(Kept(world()).settings.speed_enemy, 300);
    EXPECT_EQ(Kept(world()).settings.time_PointWait_enemy, 2);
    EXPECT_EQ(Kept(world()).settings.time_all, 99);
    EXPECT_EQ(Kept(world()).settings.time_add_partner, 20);
    EXPECT_EQ(Kept(world()).settings.rankingListCountMax, 15);
    EXPECT_EQ(camera->orthoSize, 6);
}

TEST_F(ApplySettingsTest, AnEditedListIsSavedAndAppliedOnTheNextStart) {
    store->LoadSettings();
    store->SaveSettings(IntListData(SettingsListOf({350, 280, 1, 80, 25, 12, 7})));
    // SetSettings takes no argument, so getting 80 and 7 here rather than the defaults loaded
    // above also shows that SaveSettings replaced the kept list.
    store->SetSettings();
    EXPECT_EQ(Kept(world()).settings.time_all, 80);
    EXPECT_EQ(camera->orthoSize, 7);

    // The same data path carries the saved file into the new start. The store and camera are
    // created again here, as the fixture's pointers belong to the earlier world.
    Relaunch(FixtureConfig(data.path()));
    tf::Scene& s = world().CreateScene("Persistent");
    auto& again = s.CreateRoot("SaveManager").AddComponent<SaveManager>();
    auto& lens = s.CreateRoot("VCamera").AddComponent<VCamera>();
    EXPECT_EQ(Kept(world()).settings.time_all, 99) << "a new start begins at the defaults";
    // Loading also applies the list: the values below change from the defaults without a call to
    // SetSettings.
    again.LoadSettings();
    EXPECT_EQ(SettingValues(Kept(world()).saves.settingsData.list), (std::vector<int>{350, 280, 1, 80, 25, 12, 7}));
    EXPECT_EQ(Kept(world()).settings.speed_person, 350);
    EXPECT_EQ(Kept(world()).settings.time_all, 80);
    EXPECT_EQ(lens.orthoSize, 7);
}

}  // namespace
}  // namespace game_test
