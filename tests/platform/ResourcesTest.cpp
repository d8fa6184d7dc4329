// Packaged resources found by path, and the random ranges the game draws from.
#include <gtest/gtest.h>

#include <set>

#include "Platform/Random.h"
#include "Platform/Resources.h"
#include "Platform/World.h"
#include "support/TempFolder.h"

namespace tf::test {
namespace {

// --- resources ---

class ResourcesTest : public ::testing::Test {
protected:
    // Declared before root because members are initialised in the order they are declared, and
    // root is built from temp.
    TempFolder temp;
    std::string root = temp / "Resources";
    void SetUp() override {
        temp.Write("Resources/Datas/TalkDatas/black_start.json", "{\"lines\": 1}");
        temp.Write("Resources/Datas/TalkDatas/black_start_2.json", "second");
        temp.Write("Resources/Datas/readme", "no extension");
        temp.Write("Resources/Datas/archive.tar.gz", "two extensions");
        temp.Write("Resources/top.txt", "top");
        // A folder that matches "Datas/folder" once the extension is left out, so a lookup that
        // compared names alone would return it.
        std::filesystem::create_directories(temp.path() / "Resources/Datas/folder.json");
        // Lies beside the root, not in it. "../outside" would reach this file if a path were
        // allowed to climb out.
        temp.Write("outside.txt", "not a resource");
    }
};

struct FindRow {
    const char* path;
    const char* file;  // below the root, or "" for nothing
};
// gtest finds this overload through the argument's namespace and prints the path in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const FindRow& row, std::ostream* os) { *os << '"' << row.path << '"'; }

class FindFileTest : public ResourcesTest, public ::testing::WithParamInterface<FindRow> {};

TEST_P(FindFileTest, FindsTheFileOfAPath) {
    const Resources resources(root);
    // With an empty file the whole expected value is "", not the root with a slash after it. For
    // the row "top" it becomes root + "/top.txt".
    const std::string expected = *GetParam().file ? root + "/" + GetParam().file : "";
    EXPECT_EQ(resources.FindFile(GetParam().path), expected);
}

// A path may be given with or without its extension, and a file that has none is found by its
// exact name. "Datas/../top" must give nothing even though it would lead back to top.txt inside
// the root: the ".." is refused, not resolved.
INSTANTIATE_TEST_SUITE_P(
    Paths, FindFileTest,
    ::testing::Values(FindRow{"Datas/TalkDatas/black_start", "Datas/TalkDatas/black_start.json"},
                      FindRow{"Datas/TalkDatas/black_start.json", "Datas/TalkDatas/black_start.json"},
                      FindRow{"Datas/TalkDatas/black_start_2", "Datas/TalkDatas/black_start_2.json"},
                      FindRow{"Datas/readme", "Datas/readme"},
                      FindRow{"top", "top.txt"},
                      FindRow{"Datas/archive.tar", "Datas/archive.tar.gz"},
                      FindRow{"Datas/archive", ""},              // only the last extension is left out
                      FindRow{"Datas/TalkDatas/black", ""},      // a prefix is not a name
                      FindRow{"Datas/folder", ""},               // folders are not resources
                      FindRow{"Datas/TalkDatas/missing", ""},
                      FindRow{"Missing/black_start", ""},
                      FindRow{"../outside", ""},
                      FindRow{"Datas/../top", ""},
                      FindRow{"/top", ""},
                      FindRow{"", ""}));

TEST_F(ResourcesTest, LoadTextReadsTheWholeFileOrNothing) {
    const Resources resources(root);
    EXPECT_EQ(resources.LoadText("Datas/TalkDatas/black_start"), std::optional<std::string>("{\"lines\": 1}"));
    EXPECT_EQ(resources.LoadText("Datas/TalkDatas/missing"), std::nullopt);
    // The file exists beside the root, so an empty result here comes from the refused path and not
    // from a missing file.
    EXPECT_EQ(resources.LoadText("../outside"), std::nullopt);
}

TEST_F(ResourcesTest, MissingRootFindsNothing) {
    // A root that does not exist is no error at construction. Lookups in it come back empty in the
    // same way as for an unknown path.
    const Resources resources(temp / "NoSuchFolder");
    EXPECT_EQ(resources.FindFile("top"), "");
    EXPECT_EQ(resources.LoadText("top"), std::nullopt);
}

// --- random ranges ---

struct IntRangeRow {
    // The range is half open, so it holds hi - lo values: {-3, 3} gives the six values from -3 to
    // 2.
    int lo, hi;
};
void PrintTo(const IntRangeRow& row, std::ostream* os) { *os << "[" << row.lo << ", " << row.hi << ")"; }

class IntRangeTest : public ::testing::TestWithParam<IntRangeRow> {};

TEST_P(IntRangeTest, DrawsEveryValueFromLowUpToButNotIncludingHigh) {
    const auto [lo, hi] = GetParam();
    // A fixed seed repeats the same draws on each run, so the result of the test does not depend
    // on luck.
    Random random(3);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const int v = random.Range(lo, hi);
        ASSERT_GE(v, lo);
        ASSERT_LT(v, hi);
        seen.insert(v);
    }
    // All draws were inside the range, so hi - lo distinct values mean that none was left out. The
    // widest row, {10, 40}, has 30 values for 5000 draws, about 167 draws for each.
    EXPECT_EQ(seen.size(), static_cast<size_t>(hi - lo));
}

INSTANTIATE_TEST_SUITE_P(Ranges, IntRangeTest,
                         ::testing::Values(IntRangeRow{0, 2}, IntRangeRow{0, 1}, IntRangeRow{1, 7}, IntRangeRow{-3, 3},
                                           IntRangeRow{10, 40}));

TEST(RandomTest, EmptyIntRangeGivesItsLowEnd) {
    Random random(3);
    EXPECT_EQ(random.Range(5, 5), 5);
    // A high end below the low one counts as empty too; the ends are not swapped.
    EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
    Random random(11);
    // The last pair is the hard one for rounding: floats near 100 lie about 0.0000076 apart, so
    // only about 130 of them fit between its ends.
    const std::pair<float, float> ranges[] = {{0, 1}, {-3.7f, 12.9f}, {0.1f, 0.7f}, {-1, -0.5f}, {100, 100.001f}};
    for (const auto& [lo, hi] : ranges)
        for (int i = 0; i < 20000; ++i) {
            const float v = random.Range(lo, hi);
            ASSERT_GE(v, lo);
            // The high end may be drawn here, unlike in the integer ranges, hence LE and not LT.
            ASSERT_LE(v, hi);
        }
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, FloatRangeReachesBothEnds) {
    // Each end is one point of a fine grid, so this takes tens of millions of draws.
    Random random(1);
    bool low = false, high = false;
    // Stops as soon as both ends have been seen. The cap of 2^27, about 134 million draws, makes
    // the test fail instead of running on when an end is never reached.
    for (long i = 0; i < (1L << 27) && !(low && high); ++i) {
        const float v = random.Range(0.0f, 1.0f);
        low = low || v == 0.0f;
        high = high || v == 1.0f;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
}

// Mixes integer and float draws, so that a comparison of two results covers both kinds and their
// order. The integers stay below 1000, which a float holds exactly.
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
    // By now a has made 100 draws. Seeding it again must drop that progress and start the sequence
    // from its beginning.
    a.Seed(42);
    EXPECT_EQ(Draws(a), first);
}

TEST(RandomTest, WorldDrawsFromItsConfiguredSeed) {
    WorldConfig config;
    config.seed = 42;
    World world(config);
    Random same(42);
    // Equal only if the world has taken no number from its generator while it was being built.
    EXPECT_EQ(Draws(world.random()), Draws(same));
}

}  // namespace
}  // namespace tf::test
