// One row of the ranking page, filled on a small fixture: the rank counted from one, the name, the
// result with or without the book, when the entry was made, and the marker on the row of the
// entry just made only; a row without some widgets fills the others.
#include <string>

#include "Assets/Scripts/RankSlot.h"
#include "Assets/Scripts/UIManager.h"
#include "GameTestSupport.h"

namespace game_test {
namespace {

struct RowCase {
    const char* name;
    int charaNum, costTime;
    bool book;
    int index;       ///< 0-based place in the ranking
    int markedRank;  ///< 1-based rank of the entry just made, 0 for none
    const char* rank;
    const char* score;
    bool marked;
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class RankSlotTest : public GameTest, public ::testing::WithParamInterface<RowCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        MakeFixtureWorld();
        tf::GameObject& row = world().CreateScene("Ranking").CreateRoot("rankSlot");
        slot = &row.AddComponent<RankSlot>();
        slot->rank = &row.CreateChild("rank").AddComponent<tf::Text>();
        slot->playerID = &row.CreateChild("playerID").AddComponent<tf::Text>();
        slot->score = &row.CreateChild("score").AddComponent<tf::Text>();
        slot->time = &row.CreateChild("time").AddComponent<tf::Text>();
        slot->thisIsYou = &row.CreateChild("thisIsYou").AddComponent<tf::Image>();
    }
    static PlayerData Entry(const RowCase& c) {
        PlayerData d;
        d.playerID = "云栖";
        d.charaNum = c.charaNum;
        d.costTime = c.costTime;
        d.hasBook = c.book;
        d.worldTime = "21:07　03/14";
        return d;
    }

    RankSlot* slot = nullptr;
};

TEST_P(RankSlotTest, FillsEveryWidgetOfTheRow) {
    const RowCase& c = GetParam();
    ::Run(world()).ui.nowPlayerRankIndex = c.markedRank;
    slot->thisIsYou->SetEnabled(!c.marked);  // the row is reused: the marker must be set either way
    slot->UpdateUI(Entry(c), c.index);
    EXPECT_EQ(slot->rank->text, c.rank);
    EXPECT_EQ(slot->playerID->text, "云栖");
    EXPECT_EQ(slot->score->text, c.score);
    EXPECT_EQ(slot->time->text, "21:07　03/14");
    EXPECT_EQ(slot->thisIsYou->enabled(), c.marked);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RankSlotTest,
    ::testing::Values(RowCase{"FirstWithTheBook", 7, 45, true, 0, 0, "1", "7人45s获得书", false},
                      RowCase{"WithoutTheBook", 3, 120, false, 4, 0, "5", "3人120s未获得关键道具", false},
                      RowCase{"TheNewEntry", 0, 9, false, 2, 3, "3", "0人9s未获得关键道具", true},
                      RowCase{"BelowTheNewEntry", 5, 300, true, 3, 3, "4", "5人300s获得书", false},
                      RowCase{"AboveTheNewEntry", 8, 30, true, 1, 3, "2", "8人30s获得书", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RankSlotTest, ARowWithoutSomeWidgetsFillsTheOthers) {
    slot->score = nullptr;
    slot->thisIsYou = nullptr;
    ::Run(world()).ui.nowPlayerRankIndex = 1;
    slot->UpdateUI(Entry({"", 2, 60, false, 0, 1, "", "", true}), 0);
    EXPECT_EQ(slot->rank->text, "1");
    EXPECT_EQ(slot->time->text, "21:07　03/14");
}

}  // namespace
}  // namespace game_test
