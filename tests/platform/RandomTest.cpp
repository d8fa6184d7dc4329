// The game's random draws, pinned: a recording replays on any build only while every standard
// library draws the same numbers from the same seed. The expected values were worked out apart
// from the engine, from mt19937's published definition and the rejection rule.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "Platform/Random.h"

namespace tf::test {
namespace {

std::vector<int> Draws(Random& random, int count, int lo, int hi) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(random.Range(lo, hi));
    return out;
}

TEST(RandomTest, IntegerDrawsFollowTheFixedSequence) {
    Random random(20240601);
    EXPECT_EQ(Draws(random, 8, 0, 10), (std::vector<int>{5, 8, 9, 4, 9, 2, 0, 5}));
    EXPECT_EQ(Draws(random, 4, -5, 3), (std::vector<int>{-3, -2, -4, 2}));
    EXPECT_EQ(Draws(random, 3, INT_MIN, INT_MAX), (std::vector<int>{-1258852138, -656321548, 684005982}));
    EXPECT_EQ(Draws(random, 4, 0, 3), (std::vector<int>{2, 2, 2, 0}));
}

TEST(RandomTest, AWideRangeRejectsTheWordsThatWouldBiasIt) {
    // 3e9 values: the first two words of this seed lie below 2^32 mod 3e9 and are drawn again.
    Random random(7);
    EXPECT_EQ(Draws(random, 6, INT_MIN, INT_MIN + 3000000000LL),
              (std::vector<int>{-1797757927, -777508362, -264530365, -946048301, -2040224361, -190761369}));
}

TEST(RandomTest, FloatDrawsFollowTheFixedSequenceWithBothEndsIncluded) {
    Random random(20240601);
    Draws(random, 19, 0, 1);  // [0, 1) has one value: nothing is drawn
    Random same(20240601);
    Draws(same, 8, 0, 10);
    Draws(same, 4, -5, 3);
    Draws(same, 3, INT_MIN, INT_MAX);
    Draws(same, 4, 0, 3);
    const float expected[] = {0.988814056f, 0.904279113f, 0.929545701f};
    for (float e : expected) EXPECT_FLOAT_EQ(same.Range(0.9f, 1.0f), e);
    // The one-valued integer range left the generator where it was.
    EXPECT_EQ(Draws(random, 8, 0, 10), (std::vector<int>{5, 8, 9, 4, 9, 2, 0, 5}));
}

TEST(RandomTest, EmptyRangesGiveTheirLowerEnd) {
    Random random(1);
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(9, 2), 9);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(random.Range(3.0f, -1.0f), 3.0f);
}

}  // namespace
}  // namespace tf::test
