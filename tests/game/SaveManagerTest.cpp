// The save store on a real data folder: defaults on a first launch, the ending counter that
// stops one short of the cheat threshold, exact log lines, damaged and odd-sized files, and
// writes that replace a file only as a whole; anything under a save's name that is not a
// readable file is set aside as damaged.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tuple>

#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/TimeManager.h"
#include "Assets/Scripts/VCamera.h"
#include "Codec/Decoder.h"
#include "Codec/Encoder.h"
#include "GameTestSupport.h"

namespace game_test {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Copies the list into a plain vector so that a test can compare it, order included, with a
// literal such as {1, 2, 0}.
std::vector<int> StoredValues(const TrackedList<int32_t>& l) { return {l.begin(), l.end()}; }
// Adds the values one at a time, so the list keeps the order of the braces; the byte comparisons
// below depend on that order.
TrackedList<int32_t> StoredListOf(std::initializer_list<int32_t> values) {
    TrackedList<int32_t> l;
    for (int v : values) l.Add(v);
    return l;
}
// The positions carry the meaning: speed_person, speed_enemy, time_PointWait_enemy, time_all,
// time_add_partner, rankingListCountMax and last the camera's orthoSize. SettingsFileTest checks
// them by the same indexes.
const std::vector<int> kDefaultSettings{400, 300, 2, 99, 20, 15, 6};

// Fixture for tests that start the game, save, and start it again on the same folder. Launch must
// come before store() or camera(), and a second Launch stands for the next start: what a test then
// finds in memory has come from the files or the defaults.
class SaveStoreTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        dataDir = data.path();
    }

    /// A new application on the data folder: the store and the camera rig, then the start's load.
    SaveManager& Launch(bool load = true) {
        // Relaunch comes first, because world() must be the new application's before the scene and
        // its components are made in it.
        Relaunch(FixtureConfig(dataDir));
        tf::Scene& s = world().CreateScene("Persistent");
        store_ = &s.CreateRoot("SaveManager").AddComponent<SaveManager>();
        camera_ = &s.CreateRoot("VCamera").AddComponent<VCamera>();
        // The load runs last, once the camera exists: the seventh stored setting ends up in the
        // camera's orthoSize, which the settings tests read straight after Launch.
        if (load) store_->LoadAllSavedData();
        return *store_;
    }
    SaveManager& store() { return *store_; }
    VCamera& camera() { return *camera_; }
    // The key is the file's name without ".txt", the same key that SaveData and LoadData take.
    std::string File(const std::string& key) const { return (std::filesystem::path(dataDir) / (key + ".txt")).string(); }
    // The exact line of a successful write, newline included, so that lines can be joined with +
    // and compared with the whole captured log.
    std::string SavedLine(const std::string& key) const { return "存档已保存到: " + File(key) + "\n"; }
    /// The counter file's value, or nothing when there is no such file.
    std::optional<int32_t> StoredCounter() const {
        // Three outcomes stay apart: no file gives nullopt, a file that does not decode gives
        // -999, and a readable one gives its number. As no test expects -999, a broken file shows
        // up as a plain mismatch instead of a call to value() on a failed result.
        if (!std::filesystem::exists(File("savedTimesEnd"))) return std::nullopt;
        const auto v = nrbf::DecodeInt32(ReadBytes(File("savedTimesEnd")));
        if (!v) return -999;
        return v.value();
    }

    // Starts as the temporary folder but is kept apart from it, so that a test can point the game
    // at a folder that cannot be created. Such a change has to be made before Launch, which hands
    // the path to the configuration.
    std::string dataDir;

private:
    // Both pointers refer to components added to the current world's scene; the fixture does not
    // own them. Each Launch sets them anew, so a reference obtained before a Launch must not be
    // used after it.
    SaveManager* store_ = nullptr;
    VCamera* camera_ = nullptr;
};

// --- first launch ---

TEST_F(SaveStoreTest, FirstLaunchGivesTheDefaultsSilentlyAndWritesNoFile) {
    // Capturing starts before Launch, as the lines that must not appear would be written during
    // the load.
    CaptureStderr();
    Launch();
    EXPECT_EQ(GetCapturedStderr(), "") << "a missing file is not worth a line";

    EXPECT_EQ(Kept(world()).saves.playerDataList.Count(), 0);
    EXPECT_EQ(Kept(world()).saves.saveEndings.Count(), 0);
    EXPECT_EQ(Kept(world()).saves.times_end, 0);
    EXPECT_EQ(Kept(world()).saves.saveData.charas, TrackedList<std::string>{"ro_m"});
    EXPECT_EQ(Kept(world()).saves.saveData.time, 9999);
    EXPECT_FALSE(Kept(world()).saves.saveData.hasBook);
    EXPECT_EQ(Kept(world()).saves.saveData.endings.Count(), 0);
    EXPECT_EQ(StoredValues(Kept(world()).saves.settingsData.list), kDefaultSettings);
    EXPECT_EQ(camera().orthoSize, 6);
    // Loading alone creates nothing, not even the lock file that appears beside the saves after
    // the first write.
    EXPECT_EQ(FileNames(dataDir), std::vector<std::string>{});
}

// A direct LoadData reports the missing file, unlike the load at the start, which passes over it
// in silence. The capture therefore begins only after Launch.
TEST_F(SaveStoreTest, LoadDataOfAMissingFileSaysSoAndGivesTheEmptyValue) {
    Launch();
    CaptureStderr();
    const auto counter = store().LoadData<int32_t>("savedTimesEnd");
    const auto list = store().LoadData<IntListData>("savedEndings");
    EXPECT_EQ(GetCapturedStderr(), "savedTimesEnd存档文件不存在\nsavedEndings存档文件不存在\n");
    // A missing file counts as success with an empty value, not as a failure; the assertion also
    // guards the value() call that follows.
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter.value(), 0);
    ASSERT_TRUE(list);
    EXPECT_EQ(list.value().list.Count(), 0);
}

// --- the ending counter ---

class EndingCounterTest : public SaveStoreTest, public ::testing::WithParamInterface<int> {};

// With threshold 3 there are five runs: memory counts 1, 2, 3, 4, 5 while the file holds 1, 2, 2,
// 2, 2, and the relaunch starts again from 2. With threshold 1 no counter file ever appears and
// the relaunch starts from 0.
TEST_P(EndingCounterTest, IsStoredOnlyBelowTheThresholdAndARelaunchStartsFromTheStoredValue) {
    const int threshold = GetParam();
    Launch();
    Kept(world()).settings.times_end = threshold;
    // Two runs past the threshold show that the file stays put. It also gives at least three runs,
    // even for threshold 1, so the ids 1, 2 and 0 are all reached.
    const int runs = threshold + 2;
    for (int n = 1; n <= runs; ++n) {
        store().SaveEnding(n % 3);
        EXPECT_EQ(Kept(world()).saves.times_end, n) << "memory keeps counting";
        // The file follows the count up to threshold - 1 and stays there: for threshold 7, run 5
        // stores 5, while runs 6 to 9 leave 6.
        const int stored = std::min(n, threshold - 1);
        // A stored value of 0 occurs only with threshold 1, where the first run already reaches
        // the limit; then no file is expected, rather than a file holding 0.
        if (stored > 0) {
            EXPECT_EQ(StoredCounter(), stored) << "after ending " << n;
        } else {
            EXPECT_EQ(StoredCounter(), std::nullopt) << "after ending " << n;
        }
    }

    Launch();
    EXPECT_EQ(Kept(world()).saves.times_end, threshold - 1);
    // n % 3 yields 1, 2, 0, 1, 2 and so on, so the list keeps the order of first arrival and is
    // not sorted. The list is saved even when the counter is not.
    EXPECT_EQ(StoredValues(Kept(world()).saves.saveEndings), (std::vector<int>{1, 2, 0})) << "first-reached order, no repeats";
}

// Threshold 1 is the edge case in which the counter is never written at all.
INSTANTIATE_TEST_SUITE_P(Thresholds, EndingCounterTest, ::testing::Values(7, 3, 1),
                         [](const auto& info) { return "TimesEnd" + std::to_string(info.param); });

TEST_F(SaveStoreTest, WithTheDefaultThresholdTheSeventhEndingLeavesTheFileAtSix) {
    Launch();
    // Six different endings bring the counter to 6, the highest value the file takes under the
    // default threshold of 7. The seventh run repeats ending 0, so the list stays at six entries
    // while memory goes on to 7.
    for (int id : {0, 1, 2, 3, 4, 5}) store().SaveEnding(id);
    EXPECT_EQ(StoredCounter(), 6);
    store().SaveEnding(0);
    EXPECT_EQ(Kept(world()).saves.times_end, 7);
    EXPECT_EQ(StoredCounter(), 6);
    Launch();
    EXPECT_EQ(Kept(world()).saves.times_end, 6);
    EXPECT_EQ(StoredValues(Kept(world()).saves.saveEndings), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(SaveStoreTest, ANewEndingWritesTheCounterThenTheList) {
    Launch();
    CaptureStderr();
    store().SaveEnding(3);
    // The whole log is compared, so this fixes the order of the two writes and also that nothing
    // else is logged.
    EXPECT_EQ(GetCapturedStderr(), SavedLine("savedTimesEnd") + SavedLine("savedEndings"));
    // Comparing with the encoder's own output shows that the file holds the encoded value and
    // nothing before or after it.
    EXPECT_EQ(ReadBytes(File("savedEndings")), nrbf::Encode(IntListData(StoredListOf({3}))));
    EXPECT_EQ(ReadBytes(File("savedTimesEnd")), nrbf::EncodeInt32(1));
}

// Reaching a known ending still counts as a run but leaves the list alone. The second run raises
// the counter from 1 to 2, below the default threshold of 7, so exactly one file is written.
TEST_F(SaveStoreTest, AnEndingAlreadyReachedWritesAtMostTheCounter) {
    Launch();
    store().SaveEnding(4);
    const auto endingsBefore = ReadBytes(File("savedEndings"));

    CaptureStderr();
    store().SaveEnding(4);
    EXPECT_EQ(GetCapturedStderr(), SavedLine("savedTimesEnd"));
    EXPECT_EQ(ReadBytes(File("savedEndings")), endingsBefore);
    EXPECT_EQ(StoredValues(Kept(world()).saves.saveEndings), (std::vector<int>{4}));

    // At the threshold the counter is not written either: nothing is.
    Kept(world()).saves.times_end = Kept(world()).settings.times_end;
    // Memory now stands at the threshold, so this run takes it past the limit. With the counter
    // held back and ending 4 already in the list, neither file has a reason to be written.
    CaptureStderr();
    store().SaveEnding(4);
    EXPECT_EQ(GetCapturedStderr(), "");
}

// --- personal best, ranking, settings ---

TEST_F(SaveStoreTest, SavePersonalDataFalseWritesNothingAndTrueStoresTheRun) {
    Launch();
    ::Run(world()).player.list_charaIDinTeam = {"ro_m", "va_m", "ro_s"};
    ::Run(world()).time.time_cost = 42;
    ::Run(world()).player.itemList = {"book"};

    // False means that the run is not to be kept: the team, time and book set above must reach
    // neither the folder nor the record in memory.
    CaptureStderr();
    store().SavePersonalData(false);
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(FileNames(dataDir), std::vector<std::string>{});
    EXPECT_EQ(Kept(world()).saves.saveData, SaveManager::DefaultSaveData());

    CaptureStderr();
    store().SavePersonalData(true);
    EXPECT_EQ(GetCapturedStderr(), SavedLine("savedata"));
    EXPECT_EQ(Kept(world()).saves.saveData.charas, (TrackedList<std::string>{"ro_m", "va_m", "ro_s"}));
    EXPECT_EQ(Kept(world()).saves.saveData.time, 42);
    // hasBook is not set by the test directly; it comes from "book" being among the run's items.
    EXPECT_TRUE(Kept(world()).saves.saveData.hasBook);
    // A copy, taken before the relaunch replaces the application, so that the loaded record is
    // compared with the one that was saved.
    const auto saved = Kept(world()).saves.saveData;

    Launch();
    EXPECT_EQ(Kept(world()).saves.saveData, saved);
    EXPECT_TRUE(SaveManager::IncludeThis(world(), "va_m"));
    EXPECT_FALSE(SaveManager::IncludeThis(world(), "va_s"));
    // The count covers the whole stored team, "ro_m" included, so three here means two rescued.
    EXPECT_EQ(SaveManager::GetCountCharas(world()), 3);
}

TEST_F(SaveStoreTest, TheRankingComesBackAsSaved) {
    Launch();
    // The entries differ in every field, with a name outside ASCII and both values of the flag, so
    // a field lost or swapped on the way to the file and back breaks the comparison.
    Kept(world()).saves.playerDataList.Add(PlayerData(3, 50, "小明", true));
    Kept(world()).saves.playerDataList.Add(PlayerData(1, 90, "abc", false));
    store().SaveRanking();
    const auto saved = Kept(world()).saves.playerDataList;
    Launch();
    EXPECT_EQ(Kept(world()).saves.playerDataList, saved);
}

// SaveEnding makes two of the files and the other three saves one each, so all five exist. They
// are saved in another order than the one expected in the log, which shows that the load follows
// its own order.
TEST_F(SaveStoreTest, LoadingLogsOneLinePerFileInLoadOrder) {
    Launch();
    store().SaveEnding(2);
    store().SavePersonalData(true);
    store().SaveRanking();
    store().SaveSettings(IntListData(Settings::BuildSettingsList(world())));

    CaptureStderr();
    Launch();
    EXPECT_EQ(GetCapturedStderr(),
              "savedEndings存档加载成功\nsavedTimesEnd存档加载成功\nsavedata存档加载成功\n"
              "rankingListData存档加载成功\nsettingsData存档加载成功\n");
}

// One stored list, of whatever length, with the seven values the game must then use.
struct SettingsFileCase {
    const char* name;
    std::vector<int> stored;
    std::vector<int> applied;  ///< the seven values in effect afterwards
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of the object's raw bytes.
void PrintTo(const SettingsFileCase& c, std::ostream* os) { *os << c.name; }

class SettingsFileTest : public SaveStoreTest, public ::testing::WithParamInterface<SettingsFileCase> {};

TEST_P(SettingsFileTest, UsesTheStoredValuesAndDefaultsForTheMissingOnes) {
    const auto& c = GetParam();
    TrackedList<int32_t> stored;
    for (int v : c.stored) stored.Add(v);
    // The file has to be in place before the first Launch, so the test makes sure of the folder
    // itself.
    std::filesystem::create_directories(dataDir);
    WriteBytes(File("settingsData"), nrbf::Encode(IntListData(stored)));

    Launch();
    const auto& a = c.applied;
    EXPECT_EQ(Kept(world()).settings.speed_person, a[0]);
    EXPECT_EQ(Kept(world()).settings.speed_enemy, a[1]);
    EXPECT_EQ(Kept(world()).settings.time_PointWait_enemy, a[2]);
    EXPECT_EQ(Kept(world()).settings.time_all, a[3]);
    EXPECT_EQ(Kept(world()).settings.time_add_partner, a[4]);
    EXPECT_EQ(Kept(world()).settings.rankingListCountMax, a[5]);
    EXPECT_EQ(camera().orthoSize, static_cast<float>(a[6]));
    // The stored seventh value goes to the camera only: in the case "Seven" the camera gets 8
    // while this setting keeps its 6.
    EXPECT_EQ(Kept(world()).settings.cameraOrthoSize, 6);
    // The stored file is kept as it was; only an edit rewrites it.
    EXPECT_EQ(ReadBytes(File("settingsData")), nrbf::Encode(IntListData(stored)));
}

// "Five" lacks the last two values and gets 15 and 6 from the defaults; "Nine" has two too many,
// and 77 and 88 are ignored; "Empty" takes all seven defaults.
INSTANTIATE_TEST_SUITE_P(
    Lengths, SettingsFileTest,
    ::testing::Values(SettingsFileCase{"Seven", {500, 250, 3, 120, 30, 10, 8}, {500, 250, 3, 120, 30, 10, 8}},
                      SettingsFileCase{"Five", {500, 250, 3, 120, 30}, {500, 250, 3, 120, 30, 15, 6}},
                      SettingsFileCase{"Nine", {500, 250, 3, 120, 30, 10, 8, 77, 88}, {500, 250, 3, 120, 30, 10, 8}},
                      SettingsFileCase{"Empty", {}, {400, 300, 2, 99, 20, 15, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- damaged files ---

enum class Damage { Garbage, Empty, Truncated, OtherKind };

// Each parameter pairs a file's key with a kind of damage. The fixture stores five known values,
// spoils one file, and can then tell for any key whether the stored value or the default is in
// memory.
class DamagedFileTest : public SaveStoreTest, public ::testing::WithParamInterface<std::tuple<const char*, Damage>> {
protected:
    /// Every file written with something other than its default.
    void SaveEverything() {
        // The values are chosen to differ from the defaults, so HoldsSaved and HoldsDefault cannot
        // both be true for one key. Two endings give the list {3, 5} and the counter 2.
        Launch();
        store().SaveEnding(3);
        store().SaveEnding(5);
        ::Run(world()).player.list_charaIDinTeam = {"ro_m", "va_m"};
        ::Run(world()).time.time_cost = 42;
        store().SavePersonalData(true);
        Kept(world()).saves.playerDataList.Add(PlayerData(1, 50, "abc", true));
        store().SaveRanking();
        store().SaveSettings(IntListData(StoredListOf({350, 280, 1, 80, 25, 12, 7})));
    }
    // Makes the bad bytes from the good ones. The good file must hold at least nine bytes, as the
    // truncated case steps back that far from its end.
    static std::vector<uint8_t> Damaged(const std::vector<uint8_t>& good, Damage d, const std::string& key) {
        switch (d) {
            case Damage::Garbage: return {0x4e, 0x6f, 0x74, 0x20, 0x61, 0x20, 0x73, 0x61, 0x76, 0x65, 0x00, 0xff, 0x01};
            case Damage::Empty: return {};
            case Damage::Truncated: return {good.begin(), good.end() - 9};
            case Damage::OtherKind:
                // The bytes are a complete, well-formed value of the wrong type: the counter gets
                // a list and the other four files get a number. This tests the check on the type,
                // not only on the format.
                return key == "savedTimesEnd" ? nrbf::Encode(IntListData(StoredListOf({1, 2}))) : nrbf::EncodeInt32(5);
        }
        // The switch returns for all four kinds; this line only gives the function a return on
        // every path.
        return {};
    }
    /// The field of `key` holds what SaveEverything stored (true) or its default (false).
    bool HoldsSaved(const std::string& key) const {
        // Each key has its own test, and any key not named falls through to the settings. There
        // time_all is checked as well, because a loaded list must also be applied, not just held.
        if (key == "savedEndings") return StoredValues(Kept(world()).saves.saveEndings) == std::vector<int>{3, 5};
        if (key == "savedTimesEnd") return Kept(world()).saves.times_end == 2;
        if (key == "savedata") return Kept(world()).saves.saveData.time == 42 && SaveManager::GetCountCharas(world()) == 2;
        if (key == "rankingListData") return Kept(world()).saves.playerDataList.Count() == 1;
        return StoredValues(Kept(world()).saves.settingsData.list) == std::vector<int>{350, 280, 1, 80, 25, 12, 7} &&
               Kept(world()).settings.time_all == 80;
    }
    bool HoldsDefault(const std::string& key) const {
        if (key == "savedEndings") return Kept(world()).saves.saveEndings.Count() == 0;
        if (key == "savedTimesEnd") return Kept(world()).saves.times_end == 0;
        if (key == "savedata") return Kept(world()).saves.saveData == SaveManager::DefaultSaveData();
        if (key == "rankingListData") return Kept(world()).saves.playerDataList.Count() == 0;
        return StoredValues(Kept(world()).saves.settingsData.list) == kDefaultSettings && Kept(world()).settings.time_all == 99;
    }
};

// The five keys in load order. They are used both as parameters and to visit the files that were
// not damaged.
const char* const kKeys[] = {"savedEndings", "savedTimesEnd", "savedata", "rankingListData", "settingsData"};

TEST_P(DamagedFileTest, IsSetAsideWholeTheDefaultIsUsedAndTheOtherFilesStillLoad) {
    const auto& [keyText, damage] = GetParam();
    // A std::string makes the comparison with the other keys below compare text; two const char*
    // would compare addresses.
    const std::string key = keyText;
    SaveEverything();
    // The damage is made from the file as the game just wrote it, and the bytes are kept in order
    // to compare them with the file set aside.
    const std::vector<uint8_t> bad = Damaged(ReadBytes(File(key)), damage, key);
    WriteBytes(File(key), bad);

    CaptureStderr();
    Launch();
    const std::string log = GetCapturedStderr();

    EXPECT_TRUE(HoldsDefault(key)) << key;
    for (const char* other : kKeys)
        if (key != other) {
            EXPECT_TRUE(HoldsSaved(other)) << other << " should still load";
        }

    // The save's own name has to be free again, otherwise the next start would meet the same
    // damaged file.
    EXPECT_FALSE(std::filesystem::exists(File(key)));
    std::vector<std::string> aside;
    for (const auto& name : FileNames(dataDir))
        if (name.rfind(key + ".txt.damaged-", 0) == 0) aside.push_back(name);
    // Exactly one file: a second would mean that it was set aside twice, and the next line needs
    // the first to exist.
    ASSERT_EQ(aside.size(), 1u) << "set aside once, under a new name";
    EXPECT_EQ(ReadBytes((std::filesystem::path(dataDir) / aside[0]).string()), bad) << "kept byte for byte";
    EXPECT_NE(log.find("error: " + key), std::string::npos) << log;
    // The error line must not be followed by a claim that the same file loaded.
    EXPECT_EQ(log.find(key + "存档加载成功"), std::string::npos) << log;
}

// Builds names such as "savedata_Truncated". The array is indexed by the enumerator's number, so
// its order must follow that of Damage; a new kind needs an entry here too.
std::string DamageCaseName(const ::testing::TestParamInfo<std::tuple<const char*, Damage>>& info) {
    static const char* const names[] = {"Garbage", "Empty", "Truncated", "OtherKind"};
    return std::string(std::get<0>(info.param)) + "_" + names[static_cast<int>(std::get<1>(info.param))];
}

// Every key meets every kind of damage: five files times four kinds make twenty tests.
INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedFileTest,
                         ::testing::Combine(::testing::ValuesIn(kKeys),
                                            ::testing::Values(Damage::Garbage, Damage::Empty, Damage::Truncated,
                                                              Damage::OtherKind)),
                         DamageCaseName);

TEST_F(SaveStoreTest, ASecondDamagedFileOfTheSameNameIsSetAsideBesideTheFirst) {
    std::filesystem::create_directories(dataDir);
    WriteBytes(File("savedEndings"), {1, 2, 3});
    // This start moves {1, 2, 3} away, so the next write makes a new file under the save's name
    // instead of overwriting the first one.
    Launch();
    WriteBytes(File("savedEndings"), {4, 5, 6});
    Launch();
    std::vector<std::vector<uint8_t>> kept;
    for (const auto& name : FileNames(dataDir))
        if (name.rfind("savedEndings.txt.damaged-", 0) == 0) kept.push_back(ReadBytes((std::filesystem::path(dataDir) / name).string()));
    // Sorting by content keeps the test independent of how the names of the set-aside files are
    // formed and ordered.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::vector<uint8_t>>{{1, 2, 3}, {4, 5, 6}}));
}

// --- writing ---

TEST_F(SaveStoreTest, AWriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    Launch();
    store().SaveEnding(1);
    store().SaveEnding(2);
    Kept(world()).saves.playerDataList.Add(PlayerData(2, 30, "xyz", false));
    store().SaveRanking();
    // Only what was saved is there: no personal best and no settings were stored, so those two
    // files are missing.
    EXPECT_EQ(FileNames(dataDir), (std::vector<std::string>{"rankingListData.txt", "savedEndings.txt", "savedTimesEnd.txt", SaveManager::kLockFile}))
        << "the saves and the lock file the copies share, never a temporary file";
    EXPECT_EQ(ReadBytes(File("savedEndings")), nrbf::Encode(IntListData(StoredListOf({1, 2}))));
    EXPECT_EQ(ReadBytes(File("savedTimesEnd")), nrbf::EncodeInt32(2));
    EXPECT_EQ(ReadBytes(File("rankingListData")), nrbf::Encode(RankingListData(Kept(world()).saves.playerDataList)));
}

TEST_F(SaveStoreTest, AFolderThatCannotBeCreatedFailsTheWriteButKeepsTheChangeInMemory) {
    // The folder's parent is a regular file, so nothing can be created below it.
    WriteBytes(data.File("plain"), {0});
    // The path leads through a regular file, so creating the folder fails whoever runs the test.
    // It must be set before Launch.
    dataDir = (std::filesystem::path(data.File("plain")) / "saves").string();
    Launch();
    EXPECT_EQ(Kept(world()).saves.times_end, 0);

    CaptureStderr();
    store().SaveEnding(1);
    // SaveEnding does not hand its result to the test, so a direct write shows the false return.
    // The 5 goes only towards the file: memory still holds 1 from the ending.
    const bool written = store().SaveData(int32_t{5}, "savedTimesEnd");
    const std::string log = GetCapturedStderr();
    EXPECT_FALSE(written);
    EXPECT_EQ(log.find("存档已保存到"), std::string::npos) << log;
    EXPECT_NE(log.find("error: savedTimesEnd"), std::string::npos) << log;
    EXPECT_NE(log.find("error: savedEndings"), std::string::npos) << log;
    EXPECT_EQ(Kept(world()).saves.times_end, 1);
    EXPECT_EQ(StoredValues(Kept(world()).saves.saveEndings), (std::vector<int>{1}));
}

// --- another copy on the same folder ---
// What a second copy of the game writes between this one's start and its save is written
// here straight into the files, as that copy's own saves would leave them.

TEST_F(SaveStoreTest, AnEndingJoinsTheEndingsAndTheRunsAnotherCopySavedMeanwhile) {
    WriteBytes(File("savedEndings"), nrbf::Encode(IntListData(StoredListOf({2}))));
    WriteBytes(File("savedTimesEnd"), nrbf::EncodeInt32(1));
    Launch();
    WriteBytes(File("savedEndings"), nrbf::Encode(IntListData(StoredListOf({2, 4, 0}))));
    WriteBytes(File("savedTimesEnd"), nrbf::EncodeInt32(4));  // three runs of the other copy
    // The save reads the files again first. The counter held 1 at the start and holds 4 now, so
    // three runs are added to memory before this one: 1 + 3 + 1 = 5. The stored endings {2, 4, 0}
    // come first and 3 is appended.
    store().SaveEnding(3);
    EXPECT_EQ(StoredValues(nrbf::DecodeIntListData(ReadBytes(File("savedEndings"))).value().list), (std::vector<int>{2, 4, 0, 3}));
    EXPECT_EQ(StoredCounter(), 5) << "one run at the start, three of the other copy, this one";
    EXPECT_EQ(Kept(world()).saves.times_end, 5);
    EXPECT_EQ(StoredValues(Kept(world()).saves.saveEndings), (std::vector<int>{2, 4, 0, 3}));

    // The other copy's later runs count once each, and an ending both know is not written again.
    WriteBytes(File("savedTimesEnd"), nrbf::EncodeInt32(6));
    const auto endingsBefore = ReadBytes(File("savedEndings"));
    // Ending 4 came from the other copy and joined this one's list in the previous save, so it is
    // no longer new. The count becomes 5 + 1 + 1 = 7, while the file stays at the 6 it already
    // holds.
    store().SaveEnding(4);
    EXPECT_EQ(Kept(world()).saves.times_end, 7) << "5, one more of the other copy, this one";
    EXPECT_EQ(StoredCounter(), 6) << "the file still stops one short of the cheat threshold";
    EXPECT_EQ(ReadBytes(File("savedEndings")), endingsBefore);
}

TEST_F(SaveStoreTest, ACopyAloneWritesTheBytesItAlwaysWrote) {
    // Re-reading before each write must not change what one copy alone writes.
    Launch();
    // With no other copy, the file holds just what this one last wrote, so the second save finds
    // no foreign runs to add and goes from 1 to 2.
    store().SaveEnding(1);
    store().SaveEnding(2);
    EXPECT_EQ(ReadBytes(File("savedEndings")), nrbf::Encode(IntListData(StoredListOf({1, 2}))));
    EXPECT_EQ(ReadBytes(File("savedTimesEnd")), nrbf::EncodeInt32(2));
}

TEST_F(SaveStoreTest, APersonalBestIsKeptOnlyWhenItBeatsTheOneStoredNow) {
    Launch();
    ::Run(world()).time.time_cost = 50;
    ::Run(world()).player.list_charaIDinTeam = {"ro_m", "va_m"};
    // Meanwhile the other copy kept a run with two rescued.
    const ::SaveData theirs({}, {"ro_m", "va_m", "ro_s"}, 80, false);
    // Written after Launch, so memory still has the default record. Only a fresh read of the file
    // can make the save below refuse.
    WriteBytes(File("savedata"), nrbf::Encode(theirs));
    EXPECT_FALSE(store().SavePersonalData(true)) << "one rescued does not beat two";
    EXPECT_EQ(ReadBytes(File("savedata")), nrbf::Encode(theirs));
    // Although the save is refused, memory takes over the better record that was found in the
    // file.
    EXPECT_EQ(Kept(world()).saves.saveData, theirs) << "the page and the menu show the best there is";

    ::Run(world()).player.list_charaIDinTeam = {"ro_m", "va_m", "ro_s"};
    ::Run(world()).time.time_cost = 80;
    // The team size decides first and the time only breaks a tie. Three in 80 seconds against
    // three in 80 is refused; 79 seconds is accepted.
    EXPECT_FALSE(store().SavePersonalData(true)) << "as many in as many seconds is no record";
    ::Run(world()).time.time_cost = 79;
    EXPECT_TRUE(store().SavePersonalData(true)) << "as many in fewer seconds is";
    EXPECT_EQ(nrbf::DecodeSaveData(ReadBytes(File("savedata"))).value().time, 79);
}

TEST_F(SaveStoreTest, ARecordThatCannotBeWrittenIsNotKept) {
    WriteBytes(data.File("plain"), {0});
    dataDir = (std::filesystem::path(data.File("plain")) / "saves").string();
    // Capturing starts before Launch because the complaint about the folder comes at the start and
    // the one about the file at the save.
    CaptureStderr();
    Launch();
    ::Run(world()).player.list_charaIDinTeam = {"ro_m", "va_m"};
    ::Run(world()).time.time_cost = 50;
    // Two in the team would beat the default record with its one, so false here comes from the
    // failed write, not from the comparison.
    EXPECT_FALSE(store().SavePersonalData(true));
    const std::string log = GetCapturedStderr();
    // Said at the start, once, naming the folder; then the save names its file and the reason.
    EXPECT_NE(log.find("error: 存档文件夹无法写入（" + dataDir + "）: " + data.File("plain") + " is a file, not a folder"), std::string::npos) << log;
    EXPECT_NE(log.find("error: savedata存档写入失败（" + File("savedata") + "）: cannot create the folder " + dataDir + ": Not a directory"),
              std::string::npos) << log;
}

TEST_F(SaveStoreTest, ARankingEntryGoesInAmongTheEntriesAnotherCopyMadeByTheGamesOrder) {
    const PlayerData first(3, 200, "first", false), mine(2, 90, "mine", false);
    WriteBytes(File("rankingListData"), nrbf::Encode(RankingListData(TrackedList<PlayerData>{first})));
    Launch();
    // The other copy entered two runs: one better than this one's, one that ties it.
    const PlayerData better(2, 60, "better", true), tie(2, 90, "tie", false);
    WriteBytes(File("rankingListData"), nrbf::Encode(RankingListData(TrackedList<PlayerData>{better, first, tie})));
    // The result is the place counted from 0: better, first and tie stand at 0, 1 and 2, so the
    // new run gets 3. A run that ties goes after the one already there.
    EXPECT_EQ(store().EnterRanking(mine), 3) << "after the run it ties";
    const auto stored = nrbf::DecodeRankingListData(ReadBytes(File("rankingListData"))).value().list;
    ASSERT_EQ(stored.Count(), 4);
    EXPECT_EQ(stored[0].playerID, "better");
    EXPECT_EQ(stored[3].playerID, "mine");
    EXPECT_EQ(Kept(world()).saves.playerDataList.Count(), 4);

    // A full ranking that no longer has room for the run: nothing is written, the place is -1.
    Kept(world()).settings.rankingListCountMax = 4;
    // The list already holds four entries and the limit is now four, so a run that would come last
    // has no place.
    const auto before = ReadBytes(File("rankingListData"));
    EXPECT_EQ(store().EnterRanking(PlayerData(0, 100, "late", false)), -1);
    EXPECT_EQ(ReadBytes(File("rankingListData")), before);
}

/// Lowers the largest file this process may write, so that a write stops part-way as on a
/// full disk; restores the limit and the signal when it goes.
class FileSizeLimit {
public:
    // Reads the old limit first, then lowers only the soft one. The hard limit stays as it was, so
    // the destructor can raise the soft limit again without special rights.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error that the store can report.
        oldSignal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // The limit goes back before the signal handling, so there is no moment at which a write could
    // still hit the low limit and end the process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldSignal_);
    }
    // A copy would restore the limit and the signal a second time, possibly in the middle of
    // another object's life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
    bool ok_ = false;
};

TEST_F(SaveStoreTest, AWriteStoppedPartWayLeavesTheOldFileWhole) {
    Launch();
    ::Run(world()).player.list_charaIDinTeam = {"ro_m"};
    store().SavePersonalData(true);
    const auto before = ReadBytes(File("savedata"));
    // The record has to be longer than the 32 bytes allowed below, or the write would fit and
    // never be stopped. The new one, with eight names instead of one, is longer still.
    ASSERT_GT(before.size(), 32u);

    ::Run(world()).player.list_charaIDinTeam = {"ro_m", "va_m", "ro_s", "va_s", "ro_gb", "va_gb", "ro_b", "va_b"};
    Kept(world()).saves.saveData.charas = ::Run(world()).player.list_charaIDinTeam;
    // Both start at the value that fails the test, so the checks after the block pass only if the
    // block really set them.
    bool written = true;
    bool limited = false;
    {
        // The limit holds for the whole process, including the test's own output, so it covers
        // just this one write and ends before any check can print.
        FileSizeLimit limit(32);
        limited = limit.ok();
        written = store().SaveData(Kept(world()).saves.saveData, "savedata");
    }
    ASSERT_TRUE(limited) << "could not lower the file size limit";
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(File("savedata")), before);
    EXPECT_EQ(FileNames(dataDir), (std::vector<std::string>{"savedata.txt", SaveManager::kLockFile})) << "the partial file is gone";

    // Once writes work again the whole new record replaces the old one.
    store().SavePersonalData(true);
    // This run of eight beats the stored one of one, so the same save is accepted as soon as the
    // file can be written.
    EXPECT_EQ(ReadBytes(File("savedata")), nrbf::Encode(Kept(world()).saves.saveData));
    Launch();
    EXPECT_EQ(SaveManager::GetCountCharas(world()), 8);
}

// What a platform checks before a file the player brings may replace a save: the value its
// key holds, whole; anything else refused with the decoder's reason.
TEST(SaveFileCheck, TakesEachSaveAsItsOwnValueAndRefusesAnythingElse) {
    // The endings and the settings share one type, a list of numbers, so the same bytes are
    // accepted below under either name.
    const std::vector<uint8_t> endings = nrbf::Encode(IntListData(StoredListOf({3, 5})));
    const std::vector<uint8_t> counter = nrbf::EncodeInt32(4);
    const std::vector<uint8_t> best = nrbf::Encode(SaveManager::DefaultSaveData());
    const std::vector<uint8_t> ranking = nrbf::Encode(RankingListData());
    const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'}, empty;
    struct Case {
        const char* file;
        // A reference, so the vectors above must outlive the table; they do, as both are local to
        // the test.
        const std::vector<uint8_t>& bytes;
        bool whole;
    };
    // The refusals are of three kinds: a sound value under the wrong key, bytes that are no value
    // at all, and a name that is not a save's. "../savedata.txt" carries good bytes and is refused
    // for its path alone.
    const Case cases[] = {
        {"savedEndings.txt", endings, true},     {"settingsData.txt", endings, true},
        {"savedTimesEnd.txt", counter, true},    {"savedata.txt", best, true},
        {"rankingListData.txt", ranking, true},  {"savedata.txt", endings, false},
        {"savedTimesEnd.txt", ranking, false},   {"rankingListData.txt", junk, false},
        {"savedEndings.txt", empty, false},         {"preferences.json", counter, false},
        {"../savedata.txt", best, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.whole ? " whole" : " refused"));
        const std::string why = SaveManager::CheckSaveFile(c.file, c.bytes);
        // The check answers with the reason for refusing, so an empty string means that the file
        // was accepted.
        EXPECT_EQ(why.empty(), c.whole) << why;
    }
    EXPECT_EQ(SaveManager::CheckSaveFile("notes.txt", counter), "not one of the game's save files");
}

}  // namespace
}  // namespace game_test

// Anything of a save's name that is not a readable save file (a folder, a FIFO, a link to a
// device or to nowhere, a file far over the size limit) is a damaged save: logged, set aside
// unread under a new name (a link itself, never what it leads to) and the default used, so
// the game starts, and starts again the next time.
namespace game_test {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;
namespace fs = std::filesystem;

// One odd thing to put under the save's name, with the reason the log must give and the type the
// thing must still have after being moved.
struct OddFile {
    const char* name;
    // Gets the full path of the save and creates the thing there. It returns void, which the
    // ASSERT macros inside some of the cases require.
    std::function<void(const std::string& path)> make;
    const char* reason;          ///< in the log line
    fs::file_type asideType;     ///< what is found under the set-aside name
};
void PrintTo(const OddFile& c, std::ostream* os) { *os << c.name; }

// Launch starts the game on the folder, and Aside lists what the start moved away. The test makes
// the odd file before the first Launch.
class OddSaveFileTest : public GameTest, public ::testing::WithParamInterface<OddFile> {
protected:
    void Launch() {
        Relaunch(FixtureConfig(data.path()));
        tf::Scene& s = world().CreateScene("Persistent");
        s.CreateRoot("VCamera").AddComponent<VCamera>();
        s.CreateRoot("SaveManager").AddComponent<SaveManager>().LoadAllSavedData();
    }
    // Returns full paths and looks only at names, without opening an entry or following a link, so
    // a FIFO or a device cannot hold up the test.
    std::vector<std::string> Aside() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(data.path()))
            if (e.path().filename().string().rfind("savedata.txt.damaged-", 0) == 0) names.push_back(e.path().string());
        return names;
    }
};

TEST_P(OddSaveFileTest, IsSetAsideUnreadAndTheDefaultUsed) {
    const std::string file = data / "savedata.txt";
    GetParam().make(file);

    CaptureStderr();
    Launch();  // a FIFO must not block here, nor a huge file be read
    const std::string log = GetCapturedStderr();

    EXPECT_EQ(Kept(world()).saves.saveData, SaveManager::DefaultSaveData());
    // The path and the reason are matched as one piece of text, so the right reason for another
    // file would not do.
    EXPECT_NE(log.find("error: savedata存档无法读取（" + file + "）: the save file " + GetParam().reason),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("；已移到 savedata.txt.damaged-"), std::string::npos) << log;
    std::error_code ec;
    // symlink_status looks at the link itself. Plain fs::exists follows it, so a link to nowhere
    // left in place would wrongly pass as gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file, ec))) << "nothing is left under the save's name";
    const auto aside = Aside();
    ASSERT_EQ(aside.size(), 1u);
    // For the link cases the type must still be symlink: the link was moved as it is, not replaced
    // by a copy of its target.
    EXPECT_EQ(fs::symlink_status(aside[0]).type(), GetParam().asideType);

    // The next start finds no save and starts quietly with the defaults.
    CaptureStderr();
    // The set-aside file is still in the folder, but its name is no longer a save's, so this start
    // must not complain again.
    Launch();
    EXPECT_EQ(GetCapturedStderr().find("error:"), std::string::npos);
}

// Each case would trouble a plain open and read in its own way: a FIFO waits for a writer,
// /dev/urandom never ends, a link to itself cannot be resolved. The folder has something inside,
// so it must be moved with its content.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OddSaveFileTest,
    ::testing::Values(
        OddFile{"Folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }, "is a folder, not a file",
                fs::file_type::directory},
        OddFile{"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                "is a FIFO (named pipe), not a regular file", fs::file_type::fifo},
        OddFile{"LinkToDevUrandom", [](const std::string& p) { fs::create_symlink("/dev/urandom", p); },
                "is a device, not a regular file", fs::file_type::symlink},
        OddFile{"LoopingLink", [](const std::string& p) { fs::create_symlink(p, p); },
                "cannot be opened: Too many levels of symbolic links", fs::file_type::symlink},
        OddFile{"LinkToNowhere", [](const std::string& p) { fs::create_symlink(p + ".gone", p); },
                "cannot be opened: No such file or directory", fs::file_type::symlink},
        OddFile{"HugeFile",
                [](const std::string& p) {
                    // The temporary stream closes at the end of this statement, so the file exists
                    // with one byte before truncate stretches it.
                    std::ofstream(p).put('x');
                    // 600 << 20 is 629,145,600 bytes, which the log reports as 600 MB, counting
                    // 1,048,576 bytes to one.
                    ASSERT_EQ(::truncate(p.c_str(), 600ll << 20), 0);  // sparse: claims 600 MB
                },
                "is 600 MB, more than a save file may hold (1 MB)", fs::file_type::regular}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls SetAside directly, without a game, to look at both ends of the link: the link gets a new
// name in the data folder, and the file outside that folder is not touched.
TEST(OddSaveFileLinkTest, ALinkIsMovedAsideAndWhatItLeadsToIsLeftAlone) {
    TempFolder temp;
    fs::create_directories(temp / "data");
    temp.Write("elsewhere/precious.txt", "not a save, and not ours to move");
    const std::string link = temp / "data/savedata.txt";
    fs::create_symlink(temp / "elsewhere/precious.txt", link);
    const tf::DataFolder folder(temp / "data");
    const std::string aside = folder.SetAside("savedata.txt");
    // An empty name stands for a failed move, and joining it to the folder below would test the
    // folder itself.
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(fs::is_symlink(folder.Join(aside)));
    // The text written above is 32 characters long, so the same size shows that the target was
    // neither moved nor cut short.
    EXPECT_EQ(ReadBytes(temp / "elsewhere/precious.txt").size(), 32u) << "the target stays where it was, whole";
}

}  // namespace
}  // namespace game_test
