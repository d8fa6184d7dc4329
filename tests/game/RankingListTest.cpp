// The ranking page on the game's own menu: one filled row per entry from the row resource, the
// marker on the entry just made, the scroll position that centres it, the rows rebuilt on each
// opening, and Escape or a pad's B back to the main page.
#include "Assets/Scripts/KeptState.h"
#include "Assets/Scripts/RankSlot.h"
#include "Assets/Scripts/RankingList.h"
#include "Assets/Scripts/RunState.h"
#include "Assets/Scripts/SaveManager.h"
#include "Assets/Scripts/Settings.h"
#include "Assets/Scripts/UIManager.h"
#include "GameTestSupport.h"
#include "Platform/UI/EventSystem.h"

namespace game_test {
namespace {

// Builds a ranking whose entries differ by index, so a row's text tells which entry filled it.
// Entry 0 is "p0" with 7 people, 40 seconds and the book; entry 1 is "p1" with 7 people, 41
// seconds and no book. A count of zero gives an empty list.
TrackedList<PlayerData> RankingOf(int count) {
    TrackedList<PlayerData> l;
    for (int i = 0; i < count; ++i) {
        PlayerData d;
        d.playerID = "p" + std::to_string(i);
        // Integer division gives three neighbours the same number: entries 0 to 2 have 7, entry 3
        // has 6. It falls below zero from entry 24 on, which only the long lists reach, and their
        // tests read no score.
        d.charaNum = 7 - i / 3;
        d.costTime = 40 + i;
        d.hasBook = i % 2 == 0;
        // The remainder keeps the minute at one digit, so entry 3 reads 21:03 and entry 13 reads
        // the same.
        d.worldTime = "21:0" + std::to_string(i % 10) + "　12/23";
        l.Add(d);
    }
    return l;
}

// --- the scroll position alone ---

class RankingScrollTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
        tf::Scene& s = world().CreateScene("Page");
        tf::GameObject& root = s.CreateRoot("UIManager");
        list = &root.AddComponent<RankingList>();
        // The scroll transform is assigned by hand and no rows are built, so the position can
        // depend only on the rank, the sizes and the limit.
        list->trs_scroll = &root.AddComponent<tf::RectTransform>();
    }
    float ScrollFor(int rank) {
        ::Run(world()).ui.nowPlayerRankIndex = rank;
        // No case expects -1, so a SetScrollPos that left the position untouched would fail even
        // where 0 is the right answer.
        list->trs_scroll->SetLocalPosition({0, -1});
        list->SetScrollPos();
        return list->trs_scroll->localPosition().y;
    }
    RankingList* list = nullptr;
};

TEST_F(RankingScrollTest, TheNewEntryIsCentredTheTopAndTheEndStayPut) {
    // Fifteen rows, seven visible, 125 units each.
    struct Case {
        // With seven rows visible the middle one is the fourth, so ranks up to 4 stay at 0 and
        // rank 5 moves one row, 125. Rank 11 moves seven rows, 875. From rank 12 on the value is
        // the end position, (15 - 3) * 125 = 1500.
        int rank;
        float y;
    } cases[] = {{0, 0}, {1, 0}, {4, 0}, {5, 125}, {8, 500}, {11, 875}, {12, 1500}, {13, 1500}, {15, 1500}};
    for (const auto& c : cases) EXPECT_EQ(ScrollFor(c.rank), c.y) << "rank " << c.rank;
}

TEST_F(RankingScrollTest, SceneSizesAndUnusualLimitsNeverScrollAboveTheTop) {
    list->slotSize = 100;
    list->scrollSize = 5;  // three rows above the middle one
    // Five visible rows make the third the middle one: rank 4 moves one row of 100. Rank 9 is near
    // the end of the ten, where the position is (10 - 2) * 100 = 800.
    Kept(world()).settings.rankingListCountMax = 10;
    EXPECT_EQ(ScrollFor(3), 0);
    EXPECT_EQ(ScrollFor(4), 100);
    EXPECT_EQ(ScrollFor(9), 800);
    // Carried over to these limits, the same end position would be (0 - 2) * 100 = -200 for a
    // limit of 0, and lower still for -4. The result has to stay at 0, even with rank 6 lying
    // beyond every one of these limits.
    for (int limit : {0, -4, 2}) {
        Kept(world()).settings.rankingListCountMax = limit;
        EXPECT_EQ(ScrollFor(6), 0) << "limit " << limit << " with a stale rank";
        EXPECT_EQ(ScrollFor(0), 0) << "limit " << limit;
    }
}

// --- the page on the game's menu ---

class RankingListTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeRealWorldWithInput();
        StartUp();
        list = world().Single<UIManager>()->gameObject().GetComponent<RankingList>();
        ASSERT_NE(list, nullptr) << "the ranking page's behaviour sits on the UI manager";
        Kept(world()).game.isArcade = true;
    }
    // Opens the page and waits for the change to finish. The rows are built during the opening, so
    // the ranking, limit and marked rank must be set before this call. A failed ASSERT leaves only
    // this helper; the calling test goes on.
    void OpenRankingPage() {
        world().Single<UIManager>()->ChangePage(UIPage::rankingList);
        ASSERT_TRUE(RunUntil([&] { return !world().Single<UIManager>()->IsSequenceRunning("_ChangePage"); }));
        Frames(1);  // the scroll view holds its content after the frame's late step
    }
    // Collects the rows in the holder's child order, which is the order of the places. A child
    // without a RankSlot gives a null entry, and the pointers must be fetched anew after each
    // opening because the rows are rebuilt.
    std::vector<RankSlot*> Rows() const {
        std::vector<RankSlot*> rows;
        if (!list->trs_scroll) return rows;
        const tf::GameObject& holder = list->trs_scroll->gameObject();
        for (int i = 0; i < holder.childCount(); ++i) rows.push_back(holder.GetChild(i)->GetComponent<RankSlot>());
        return rows;
    }
    // The frame between the two events lets the game see the key held down. The release is only
    // queued here and is read by the next frame the test runs.
    void Press(tf::Key key) {
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyDown, key));
        Frames(1);
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyUp, key));
    }

    RankingList* list = nullptr;
};

TEST_F(RankingListTest, EachEntryGetsAFilledRowAndTheNewOneIsMarkedAndInView) {
    Kept(world()).saves.playerDataList = RankingOf(15);
    ::Run(world()).ui.nowPlayerRankIndex = 13;
    OpenRankingPage();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 15u);
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_NE(rows[i], nullptr) << "row " << i << " comes from Prefab/rankSlot";
        EXPECT_EQ(rows[i]->rank->text, std::to_string(i + 1));
        EXPECT_EQ(rows[i]->playerID->text, "p" + std::to_string(i));
        // The marked rank counts from one and the index from zero, so rank 13 is row 12.
        EXPECT_EQ(rows[i]->thisIsYou->enabled(), i == 12) << "row " << i + 1;
    }
    EXPECT_EQ(rows[0]->score->text, "7人40s获得书");
    EXPECT_EQ(rows[1]->score->text, "7人41s未获得关键道具");
    EXPECT_EQ(rows[3]->time->text, "21:03　12/23");
    // Rows follow one another down the holder.
    EXPECT_LT(rows[1]->gameObject().GetComponent<tf::RectTransform>()->localPosition().y,
              rows[0]->gameObject().GetComponent<tf::RectTransform>()->localPosition().y);
    // Rank 13 asks for 1500; the view holds the list's end: 15 rows of 125 in a view of 7.
    EXPECT_FLOAT_EQ(list->trs_scroll->localPosition().y, 15 * 125 - 7 * 125);
    EXPECT_EQ(::Run(world()).ui.nowPlayerRankIndex, 0) << "the highlight lasts one building";
}

TEST_F(RankingListTest, OpenedFromTheMainPageItShowsTheTopAndNoMarker) {
    Kept(world()).saves.playerDataList = RankingOf(15);
    OpenRankingPage();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 15u);
    for (const RankSlot* row : rows) EXPECT_FALSE(row->thisIsYou->enabled());
    EXPECT_FLOAT_EQ(list->trs_scroll->localPosition().y, 0);
}

TEST_F(RankingListTest, EachOpeningRebuildsTheRowsFromTheRanking) {
    Kept(world()).saves.playerDataList = RankingOf(9);
    OpenRankingPage();
    ASSERT_EQ(Rows().size(), 9u);
    Kept(world()).saves.playerDataList = RankingOf(3);
    // The page is opened again without leaving it. Rows left from the first opening would make 12
    // here instead of 3.
    OpenRankingPage();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2]->playerID->text, "p2");
    Kept(world()).saves.playerDataList = {};
    OpenRankingPage();
    EXPECT_TRUE(Rows().empty());
}

// A long ranking (an edited save, or one kept while the limit was lowered): the page opens at
// once, with the places within the limit only.
struct LongRankingCase {
    const char* name;
    int entries;
    int limit;
    // The smaller of entries and limit: 20 stored under a limit of 5 give 5 rows, 300 under 100000
    // give 300.
    size_t rows;
};
// GoogleTest finds this overload through the parameter's namespace and prints the case name
// instead of the raw bytes of the struct.
void PrintTo(const LongRankingCase& c, std::ostream* os) { *os << c.name; }

class LongRankingTest : public RankingListTest, public ::testing::WithParamInterface<LongRankingCase> {};

TEST_P(LongRankingTest, OpensWithinASecondWithTheRowsWithinTheLimit) {
    const LongRankingCase& c = GetParam();
    Kept(world()).saves.playerDataList = RankingOf(c.entries);
    Kept(world()).settings.rankingListCountMax = c.limit;
    world().Single<UIManager>()->ChangePage(UIPage::rankingList);
    // The bound of 60 frames is the point of the test, which is why OpenRankingPage, which sets no
    // such bound, is not used.
    ASSERT_TRUE(RunUntil([&] { return !world().Single<UIManager>()->IsSequenceRunning("_ChangePage"); }, 60))
        << "the page took more than a second of frames to open";
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), c.rows);
    // The case with a limit of zero has no rows, and back() on an empty vector is undefined.
    if (!rows.empty()) {
        EXPECT_EQ(rows.back()->rank->text, std::to_string(c.rows));
    }
    // Opened again, the rows of the first opening go at once too.
    world().Single<UIManager>()->ChangePage(UIPage::rankingList);
    // This opening has to remove the old rows as well as build the new ones within the same 60
    // frames.
    ASSERT_TRUE(RunUntil([&] { return !world().Single<UIManager>()->IsSequenceRunning("_ChangePage"); }, 60));
    EXPECT_EQ(Rows().size(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, LongRankingTest,
                         ::testing::Values(LongRankingCase{"ThousandsUnderTheDefaultLimit", 1400, 15, 15},
                                           LongRankingCase{"LimitLoweredBelowTheStoredLength", 20, 5, 5},
                                           LongRankingCase{"LimitRaisedAboveALongList", 300, 100000, 300},
                                           LongRankingCase{"LimitOfZero", 10, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RankingListTest, EscapeOrAPadsBGoesBackToTheMainPage) {
    Kept(world()).saves.playerDataList = RankingOf(2);
    OpenRankingPage();
    TraceCapture trace;
    Press(tf::Key::Escape);
    // Going back runs a different sequence from the opening. The wait would also end at once if
    // that sequence had never begun, so the page check after it is what proves the change.
    ASSERT_TRUE(RunUntil([&] { return !world().Single<UIManager>()->IsSequenceRunning("_ChangePageWithFade"); }));
    EXPECT_EQ(world().Single<UIManager>()->nowPage, UIPage::mainMenu);
    EXPECT_TRUE(EventsInOrder({"fade 1 begin", "page mainMenu", "fade 0 end"}));

    OpenRankingPage();
    // The pad has to be known before its button counts, so the plug event is queued ahead of the
    // press, with the same pad number in all three events.
    input.Push(tf::PadEvent::Plug(tf::PadEvent::Type::Added, 1));
    input.Push(tf::PadEvent::Press(tf::PadEvent::Type::ButtonDown, 1, tf::PadButton::B));
    Frames(1);
    input.Push(tf::PadEvent::Press(tf::PadEvent::Type::ButtonUp, 1, tf::PadButton::B));
    ASSERT_TRUE(RunUntil([&] { return !world().Single<UIManager>()->IsSequenceRunning("_ChangePageWithFade"); }));
    EXPECT_EQ(world().Single<UIManager>()->nowPage, UIPage::mainMenu);
}

TEST_F(RankingListTest, EscapeElsewhereLeavesThePageAlone) {
    TraceCapture trace;
    Press(tf::Key::Escape);  // on the main page
    // A second of frames gives a wrongly started page change time to reach the trace.
    Frames(60);
    EXPECT_EQ(IndexOfEvent("page mainMenu"), -1) << "the ranking page is not open: nothing to go back from";
}

}  // namespace
}  // namespace game_test
