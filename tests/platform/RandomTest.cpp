// The game's random draws: the ranges they keep to and their seeds, and the draws pinned: a recording replays on any build only while every standard
// library draws the same numbers from the same seed. The expected values were worked out apart
// from the engine, from mt19937's published definition and the rejection rule.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "Platform/Random.h"
#include "Platform/World.h"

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

// --- random ranges ---

struct IntRangeRow {
    int lo, hi;
};
void PrintTo(const IntRangeRow& row, std::ostream* os) { *os << "[" << row.lo << ", " << row.hi << ")"; }

class IntRangeTest : public ::testing::TestWithParam<IntRangeRow> {};

TEST_P(IntRangeTest, DrawsEveryValueFromLowUpToButNotIncludingHigh) {
    const auto [lo, hi] = GetParam();
    Random random(3);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const int v = random.Range(lo, hi);
        ASSERT_GE(v, lo);
        ASSERT_LT(v, hi);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(hi - lo));
}

INSTANTIATE_TEST_SUITE_P(Ranges, IntRangeTest,
                         ::testing::Values(IntRangeRow{0, 2}, IntRangeRow{0, 1}, IntRangeRow{1, 7}, IntRangeRow{-3, 3},
                                           IntRangeRow{10, 40}));

TEST(RandomTest, EmptyIntRangeGivesItsLowEnd) {
    Random random(3);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
    Random random(11);
    const std::pair<float, float> ranges[] = {{0, 1}, {-3.7f, 12.9f}, {0.1f, 0.7f}, {-1, -0.5f}, {100, 100.001f}};
    for (const auto& [lo, hi] : ranges)
        for (int i = 0; i < 20000; ++i) {
            const float v = random.Range(lo, hi);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, FloatRangeReachesBothEnds) {
    // Each end is one point of a fine grid, so this takes tens of millions of draws.
    Random random(1);
    bool low = false, high = false;
    for (long i = 0; i < (1L << 27) && !(low && high); ++i) {
        const float v = random.Range(0.0f, 1.0f);
        low = low || v == 0.0f;
        high = high || v == 1.0f;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
}

std::vector<float> Draws(Random& random) {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(random.Range(0, 1000)));
        out.push_back(random.Range(-1.0f, 1.0f));
    }
    return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    const auto first = Draws(a);
    EXPECT_EQ(first, Draws(b));
    EXPECT_NE(first, Draws(c));
    a.Seed(42);
    EXPECT_EQ(Draws(a), first);
}

TEST(RandomTest, WorldDrawsFromItsConfiguredSeed) {
    WorldConfig config;
    config.seed = 42;
    World world(config);
    Random same(42);
    EXPECT_EQ(Draws(world.random()), Draws(same));
}

}  // namespace
}  // namespace tf::test
