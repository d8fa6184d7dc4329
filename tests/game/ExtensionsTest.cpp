// The ordering of runs on the ranking: the score (characters rescued, the book counting one) first,
// then fewer seconds, and a tie ranks neither above the other.
#include <gtest/gtest.h>

#include "Assets/Scripts/Extensions.h"

namespace game_test {
namespace {

PlayerData RankedRun(const char* name, int charaNum, int costTime, bool book = false) {
    PlayerData d;
    d.playerID = name;
    d.charaNum = charaNum;
    d.costTime = costTime;
    d.hasBook = book;
    return d;
}

TEST(ScoreCompareScore, ScoreFirstThenFewerSecondsAndATieRanksNeitherAbove) {
    struct Case {
        PlayerData a, b;
        bool aAbove;
    } cases[] = {
        {RankedRun("", 3, 90), RankedRun("", 2, 10), true},          // more rescued beats a faster run
        {RankedRun("", 2, 90, true), RankedRun("", 3, 10), false},   // the book counts one: equal score, slower
        {RankedRun("", 2, 40, true), RankedRun("", 3, 50), true},    // equal score, faster
        {RankedRun("", 3, 45), RankedRun("", 3, 45), false},         // equal in both
        {RankedRun("", 0, 5), RankedRun("", 1, 999), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Extensions::CompareScore(c.a, c.b), c.aAbove) << c.a.charaNum << "/" << c.a.costTime << " vs " << c.b.charaNum << "/" << c.b.costTime;
        if (c.aAbove) {
            EXPECT_FALSE(Extensions::CompareScore(c.b, c.a));
        }
    }
    EXPECT_FALSE(Extensions::CompareScore(RankedRun("", 3, 45), RankedRun("", 3, 45)));
}

}  // namespace
}  // namespace game_test
