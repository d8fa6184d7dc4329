// The score page on the game's own menu: the personal face's grading, texts and new record,
// the arcade face's place in the ranking, the player name rule, and the entry that inserts,
// trims, saves and opens the ranking page. Ranking limits that are unusual (lowered below the
// list's length, above 99, 0 or below) must never offer a place that is not there.
#include <filesystem>

#include "Assets/Scripts/Extensions.h"
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/Player.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/ScoreShow.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/TimeManager.h"
#include "Assets/Scripts/UIManager.h"
#include "Codec/Decoder.h"
#include "GameTestSupport.h"
#include "Platform/UI/EventSystem.h"

namespace game_test {
namespace {

PlayerData Entry(std::string name, int charaNum, int costTime, bool book = false) {
    PlayerData d;
    d.playerID = std::move(name);
    d.charaNum = charaNum;
    d.costTime = costTime;
    d.hasBook = book;
    d.worldTime = "12:00　01/01";
    return d;
}

/// A ranking of `count` entries "p0", "p1", ..., each strictly below the one before it:
/// all seven rescued, 10 s for the first, one second more for each next one.
TrackedList<PlayerData> ScoreRanking(int count) {
    TrackedList<PlayerData> l;
    for (int i = 0; i < count; ++i) l.Add(Entry("p" + std::to_string(i), 7, 10 + i));
    return l;
}

std::vector<std::string> Names(const TrackedList<PlayerData>& l) {
    std::vector<std::string> out;
    for (const auto& d : l) out.push_back(d.playerID);
    return out;
}

class ScoreShowTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeRealWorldWithInput();
        StartUp();
        page = world().Single<UIManager>()->gameObject().GetComponent<ScoreShow>();
        ASSERT_NE(page, nullptr) << "the score page's behaviour sits on the UI manager";
    }
    /// The run that just ended: `rescued` characters beside ro_m, `seconds` used, the book.
    void SetRun(int rescued, int seconds, bool book) const {
        static const char* kOthers[] = {"va_m", "ro_s", "va_s", "ro_gb", "va_gb", "ro_b", "va_b"};
        TrackedList<std::string> team{"ro_m"};
        for (int i = 0; i < rescued; ++i) team.Add(kOthers[i]);
        ::Run(world()).player.list_charaIDinTeam = team;
        ::Run(world()).time.time_cost = seconds;
        ::Run(world()).player.itemList = {};
        if (book) Player::GetItem(world(), ItemID::book);
    }
    /// Opens the score page as the ending page does and runs it to the end of its build.
    void OpenScorePage() {
        world().Single<UIManager>()->ChangePage(UIPage::scoreShow);
        ASSERT_TRUE(RunUntil([&] { return !world().Single<UIManager>()->IsSequenceRunning("_ChangePage"); }));
    }
    void TypeName(const std::string& name) {
        ASSERT_NE(page->InputFieldBox, nullptr);
        page->InputFieldBox->GetComponent<tf::InputField>()->SetText(name);
    }
    bool AttentionShown() const { return page->obj_attention && page->obj_attention->activeSelf(); }
    std::string File(const std::string& key) const { return (std::filesystem::path(data.path()) / (key + ".txt")).string(); }
    /// The ranking as stored in its file.
    std::vector<std::string> StoredNames() const {
        const auto r = nrbf::DecodeRankingListData(ReadBytes(File("rankingListData")));
        EXPECT_TRUE(r) << "the ranking file reads back";
        return r ? Names(r.value().list) : std::vector<std::string>{};
    }
    /// The arcade page built on `ranking` with the limit, for a run of `rescued`/`seconds`.
    void OpenArcade(TrackedList<PlayerData> ranking, int limit, int rescued, int seconds, bool book = false) {
        Kept(world()).game.isArcade = true;
        Kept(world()).settings.rankingListCountMax = limit;
        Kept(world()).saves.playerDataList = std::move(ranking);
        SetRun(rescued, seconds, book);
        OpenScorePage();
    }
    bool NameEntryOffered() const {
        return page->InputFieldBox && page->InputFieldBox->activeInHierarchy() && page->rankIndex && page->rankIndex->enabled();
    }
    /// Confirms and runs the page change that follows.
    void Confirm() {
        page->Btn_CheckPlayerIDAndSave();
        RunUntil([&] { return !world().Single<UIManager>()->IsSequenceRunning("_ChangePageWithFade"); });
    }

    void PressReturn() {
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyDown, tf::Key::Return));
        Frames(1);
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyUp, tf::Key::Return));
        Frames(1);
    }

    ScoreShow* page = nullptr;
};

// --- personal version ---

TEST_F(ScoreShowTest, TheRankWordCountsOnlyTheRescuedAndNeedsMoreThanEachThreshold) {
    page->rank_Ex = 4;
    page->rank_Gd = 2;
    struct Case {
        int rescued;
        bool book;
        const char* word;
    } cases[] = {{5, false, "优"}, {4, true, "良"}, {3, false, "良"}, {2, true, "及格"}, {0, false, "及格"}};
    for (const auto& c : cases) {
        Kept(world()).saves.saveData = SaveManager::DefaultSaveData();
        SetRun(c.rescued, 60, c.book);
        OpenScorePage();
        ASSERT_NE(page->txt_Rank, nullptr);
        EXPECT_EQ(page->txt_Rank->text, c.word) << c.rescued << " rescued" << (c.book ? " with the book" : "");
    }
}

TEST_F(ScoreShowTest, AFirstRunShowsNoBestIsANewRecordAndBecomesTheStoredBest) {
    Kept(world()).saves.saveData = SaveManager::DefaultSaveData();
    SetRun(2, 75, true);
    TraceCapture trace;
    OpenScorePage();
    EXPECT_TRUE(page->personalVersion->activeSelf());
    EXPECT_FALSE(page->publicVersion->activeSelf());
    EXPECT_EQ(page->txt_score->text,
              "历史最佳成绩：\n　无\n本次成绩：\n　救出<b><color=green>2</color></b>人，耗时<b><color=green>75</color></b>秒，获得书");
    EXPECT_TRUE(page->img_newRecord->enabled());
    EXPECT_EQ(CountEvents("record"), 1);
    EXPECT_EQ(Kept(world()).saves.saveData.time, 75);
    EXPECT_TRUE(Kept(world()).saves.saveData.hasBook);
    const auto stored = nrbf::DecodeSaveData(ReadBytes(File("savedata")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored.value().time, 75);
    EXPECT_EQ(stored.value().charas.Count(), 3);
}

TEST_F(ScoreShowTest, AgainstAStoredBestOnlyABetterRunIsARecordAndSaved) {
    struct Case {
        int rescued, seconds;
        bool book, record;
    } cases[] = {
        {2, 80, false, false},  // same score, same time: not a record
        {2, 79, false, true},   // same score, faster
        {1, 10, true, true},    // one rescued and the book tie the best's two, faster
        {1, 10, false, false},  // a lower score, however fast
        {3, 200, false, true},  // a higher score, however slow
    };
    for (const auto& c : cases) {
        Kept(world()).saves.saveData = ::SaveData({}, {"ro_m", "va_m", "ro_s"}, 80, false);
        std::filesystem::remove(File("savedata"));
        SetRun(c.rescued, c.seconds, c.book);
        TraceCapture trace;
        OpenScorePage();
        EXPECT_EQ(page->txt_score->text.substr(0, page->txt_score->text.find("本次")),
                  "历史最佳成绩：\n　救出<b><color=green>2</color></b>人，耗时<b><color=green>80</color></b>秒，未获得关键道具\n");
        EXPECT_EQ(page->img_newRecord->enabled(), c.record) << c.rescued << "/" << c.seconds;
        EXPECT_EQ(CountEvents("record"), c.record ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(File("savedata")), c.record) << "only a record is written";
        EXPECT_EQ(Kept(world()).saves.saveData.time, c.record ? c.seconds : 80);
    }
}

TEST_F(ScoreShowTest, ThePortraitsShowTheRunsTeamAndGoWithThePage) {
    Kept(world()).saves.saveData = SaveManager::DefaultSaveData();
    SetRun(2, 60, false);  // ro_m, va_m, ro_s
    OpenScorePage();
    tf::GameObject* charas = world().FindByPath("/Charas");
    ASSERT_NE(charas, nullptr);
    EXPECT_TRUE(charas->activeInHierarchy());
    std::vector<std::string> shown;
    for (const auto* portrait : charas->GetComponentsInChildren<tf::Image>())
        if (portrait->gameObject().activeInHierarchy()) shown.push_back(portrait->gameObject().name());
    EXPECT_EQ(shown, (std::vector<std::string>{"ro_m", "va_m", "ro_s"}));
    Confirm();
    EXPECT_EQ(world().Single<UIManager>()->nowPage, UIPage::mainMenu);
    EXPECT_FALSE(charas->activeSelf()) << "the main page shows no portraits of the run";
}

// --- arcade version: the place ---

TEST_F(ScoreShowTest, TheArcadeFaceShowsTheRunAndItsPlace) {
    OpenArcade(ScoreRanking(4), 15, 3, 45, true);
    EXPECT_TRUE(page->publicVersion->activeSelf());
    EXPECT_FALSE(page->personalVersion->activeSelf());
    EXPECT_EQ(page->thisScore->text, "本次成绩：救出<color=green><b> 3</b></color>人，耗时<color=green><b>45</b></color>秒，获得书");
    EXPECT_EQ(page->thisRank, 4) << "behind four runs of seven";
    EXPECT_TRUE(NameEntryOffered());
    EXPECT_EQ(page->rankIndex->text, "<color=red><b>5</b></color>!!!!");
}

TEST_F(ScoreShowTest, PlacementFollowsTheOrderAndATieGoesAfter) {
    struct Case {
        const char* what;
        int count, limit, rescued, seconds;
        int rank;  // kNotPlaced when none
    } cases[] = {
        {"a short list places even the weakest run, at its end", 4, 15, 0, 999, 4},
        {"the best run goes first", 15, 15, 7, 5, 0},
        {"a tie with p2 goes after it", 15, 15, 7, 12, 3},
        {"a full list and a tie with the last: no place", 15, 15, 7, 24, ScoreShow::kNotPlaced},
        {"a full list and a weaker run: no place", 15, 15, 1, 10, ScoreShow::kNotPlaced},
        {"a lowered limit: beats the last but lands past the limit", 15, 10, 7, 20, ScoreShow::kNotPlaced},
        {"a lowered limit: lands within it, after the p3 it ties", 15, 10, 7, 13, 4},
        {"a limit above 99 and a full list: a weaker run has no place", 120, 120, 1, 10, ScoreShow::kNotPlaced},
        {"a limit above 99 and room left", 100, 120, 1, 10, 100},
        {"a limit of 0 places nothing", 0, 0, 7, 1, ScoreShow::kNotPlaced},
        {"a negative limit places nothing", 3, -2, 7, 1, ScoreShow::kNotPlaced},
    };
    for (const auto& c : cases) {
        OpenArcade(ScoreRanking(c.count), c.limit, c.rescued, c.seconds);
        EXPECT_EQ(page->thisRank, c.rank) << c.what;
        EXPECT_EQ(NameEntryOffered(), c.rank != ScoreShow::kNotPlaced) << c.what;
    }
}

TEST_F(ScoreShowTest, ARunWithNoPlaceLeavesForTheMainPageAndSavesNothing) {
    // Above 99 a "no place yet" of 99 would be a valid index: the run would be offered the
    // name and inserted at 99 of a list of 120.
    OpenArcade(ScoreRanking(120), 120, 0, 99);
    TypeName("Late");
    TraceCapture trace;
    Confirm();
    EXPECT_EQ(Kept(world()).saves.playerDataList.Count(), 120);
    EXPECT_FALSE(Kept(world()).saves.playerDataList.Contains(Entry("Late", 0, 99)));
    EXPECT_FALSE(std::filesystem::exists(File("rankingListData")));
    EXPECT_EQ(IndexOfEvent("rank 99"), -1);
    EXPECT_EQ(world().Single<UIManager>()->nowPage, UIPage::mainMenu);
    EXPECT_EQ(::Run(world()).ui.nowPlayerRankIndex, 0);
}

TEST_F(ScoreShowTest, ALimitOfZeroLeavesForTheMainPageAndTheGameGoesOn) {
    OpenArcade(ScoreRanking(2), 0, 3, 30);
    TypeName("Ab12");
    Confirm();
    EXPECT_EQ(Names(Kept(world()).saves.playerDataList), (std::vector<std::string>{"p0", "p1"}));
    EXPECT_EQ(world().Single<UIManager>()->nowPage, UIPage::mainMenu);
}

// --- arcade version: the name and the entry ---

TEST(ScoreNameRule, IdeographsLettersAndDigitsOnlyAtLeastOneWellFormed) {
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {
        {"Ab12", true},
        {"洛岚2", true},
        {"一龥", true},              // U+4E00 and U+9FA5, both ends of the range
        {"Ab 12", false},            // a blank
        {"", false},
        {"A_b", false},
        {"\xE9\xBE\xA6", false},     // U+9FA6, just past the range
        {"Ａb", false},              // a full-width letter
        {"洛　岚", false},           // an ideographic space
        {"你好！", false},
        {"Ab\xE6\xB4", false},       // a sequence cut short
        {"\xC1\x81", false},         // an overlong 'A'
        {"\xED\xA0\x80", false},     // a surrogate
        {"A\xFF", false},
        {"\xE4\xB8\x80\x80", false}, // a stray continuation byte after 一
    };
    for (const auto& c : cases) EXPECT_EQ(ScoreShow::IsValidName(c.name), c.valid) << "\"" << c.name << "\"";
}

TEST_F(ScoreShowTest, AnEntryIsInsertedInOrderSavedAndTheRankingPageOpensOnIt) {
    OpenArcade(ScoreRanking(4), 15, 7, 11);  // between p1 (11 s, tie: after) and p2 (12 s)
    TypeName("洛岚2");
    TraceCapture trace;
    page->Btn_CheckPlayerIDAndSave();
    EXPECT_EQ(Names(Kept(world()).saves.playerDataList), (std::vector<std::string>{"p0", "p1", "洛岚2", "p2", "p3"}));
    EXPECT_EQ(StoredNames(), Names(Kept(world()).saves.playerDataList));
    EXPECT_EQ(::Run(world()).ui.nowPlayerRankIndex, 3);
    EXPECT_EQ(CountEvents("rank 2"), 1);
    EXPECT_FALSE(Kept(world()).saves.playerDataList[2].worldTime.empty()) << "the entry is stamped";
    ASSERT_TRUE(RunUntil([&] { return world().Single<UIManager>()->nowPage == UIPage::rankingList; }));
    // A second press while the page is covered enters nothing more.
    page->Btn_CheckPlayerIDAndSave();
    EXPECT_EQ(Kept(world()).saves.playerDataList.Count(), 5);
}

TEST_F(ScoreShowTest, InsertingIntoAFullListDropsTheFormerLast) {
    OpenArcade(ScoreRanking(15), 15, 7, 9);
    TypeName("Ab12");
    Confirm();
    ASSERT_EQ(Kept(world()).saves.playerDataList.Count(), 15);
    EXPECT_EQ(Kept(world()).saves.playerDataList[0].playerID, "Ab12");
    EXPECT_EQ(Kept(world()).saves.playerDataList[14].playerID, "p13");
    EXPECT_FALSE(Kept(world()).saves.playerDataList.Contains(ScoreRanking(15)[14]));
}

TEST_F(ScoreShowTest, UnderALoweredLimitAnEntryRemovesOnlyTheOneAtTheLimit) {
    OpenArcade(ScoreRanking(15), 10, 7, 9);
    TypeName("Ab12");
    Confirm();
    const auto names = Names(Kept(world()).saves.playerDataList);
    ASSERT_EQ(names.size(), 15u) << "the length does not shrink";
    EXPECT_EQ(names[0], "Ab12");
    EXPECT_EQ(std::count(names.begin(), names.end(), "p9"), 0) << "p9 was pushed to index 10 and removed";
    EXPECT_EQ(names[10], "p10");
}

TEST_F(ScoreShowTest, AnInvalidOrTakenNameIsRefusedWithItsWarningAndCanBeCorrected) {
    TrackedList<PlayerData> ranking = ScoreRanking(3);
    ranking.Set(1, Entry("Rui", 7, 11));
    OpenArcade(ranking, 15, 2, 50);
    const int rank = page->thisRank;
    TraceCapture trace;

    TypeName("A_b");
    page->Btn_CheckPlayerIDAndSave();
    EXPECT_TRUE(AttentionShown());
    EXPECT_EQ(page->text_attention->text, "名称只允许使用中英文数字，请重新命名。");
    EXPECT_EQ(CountEvents("name-refused illegal"), 1);
    page->Btn_HideAttention();
    EXPECT_FALSE(AttentionShown());

    TypeName("Rui");
    page->Btn_CheckPlayerIDAndSave();
    EXPECT_TRUE(AttentionShown());
    EXPECT_EQ(page->text_attention->text, "该名称已被占用，请重新命名。");
    EXPECT_EQ(CountEvents("name-refused repeated"), 1);
    EXPECT_EQ(Kept(world()).saves.playerDataList.Count(), 3) << "nothing entered";
    EXPECT_EQ(page->thisRank, rank);
    EXPECT_FALSE(std::filesystem::exists(File("rankingListData")));
    page->Btn_HideAttention();

    TypeName("rui");  // differs in case only: a name of its own
    Confirm();
    EXPECT_EQ(Names(Kept(world()).saves.playerDataList), (std::vector<std::string>{"p0", "Rui", "p2", "rui"}));
    EXPECT_EQ(world().Single<UIManager>()->nowPage, UIPage::rankingList);
}

TEST_F(ScoreShowTest, TheConfirmKeyClosesTheWarningFirstThenConfirms) {
    OpenArcade(ScoreRanking(1), 15, 2, 50);
    TypeName("A b");
    page->Btn_CheckPlayerIDAndSave();
    ASSERT_TRUE(AttentionShown());
    PressReturn();
    EXPECT_FALSE(AttentionShown()) << "the key closes the warning and enters nothing";
    EXPECT_EQ(Kept(world()).saves.playerDataList.Count(), 1);
    TypeName("Ab");
    PressReturn();
    ASSERT_TRUE(RunUntil([&] { return world().Single<UIManager>()->nowPage == UIPage::rankingList; }));
    EXPECT_EQ(Names(Kept(world()).saves.playerDataList), (std::vector<std::string>{"p0", "Ab"}));
}

TEST_F(ScoreShowTest, TheNameFieldKeepsTwelveCharacters) {
    OpenArcade(ScoreRanking(1), 15, 2, 50);
    auto* field = page->InputFieldBox->GetComponent<tf::InputField>();
    events.SetFocus(field);
    input.Push(tf::InputEvent::Typed(tf::InputEvent::Type::Text, "洛岚洛岚洛岚洛岚Abcdef"));
    Frames(1);
    EXPECT_EQ(field->text, "洛岚洛岚洛岚洛岚Abcd");
}

}  // namespace
}  // namespace game_test
