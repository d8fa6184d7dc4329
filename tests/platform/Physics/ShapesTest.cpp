// Cutting outlines into convex parts: every part is convex and small enough, the parts cover
// the outline's area exactly, and outlines that cannot be shapes are refused with the reason.
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Physics/ConvexParts.h"

namespace tf {
namespace {

// Signed area by the shoelace formula: positive for counter-clockwise corners, negative for
// clockwise ones. The square (0,0), (2,0), (2,2), (0,2) sums to 0 + 4 + 4 + 0 = 8, halved to 4.
float Area(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return a * 0.5f;
}

// Takes the cross product of the two sides meeting at each corner, which is negative for a right
// turn. The small tolerance lets corners on a straight side and rounding errors pass.
bool ConvexCounterClockwise(const std::vector<Vector2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < -1e-5f) return false;
    }
    return true;
}

std::vector<Vector2> Circle(int corners, float r) {
    std::vector<Vector2> p;
    for (int i = 0; i < corners; ++i) p.push_back({r * std::cos(6.2831853f * i / corners), r * std::sin(6.2831853f * i / corners)});
    return p;
}

// Corners alternate between radius 3 (tips) and 1 (notches), so five tips give ten corners 36
// degrees apart, every second one concave.
std::vector<Vector2> Star(int tips) {
    std::vector<Vector2> p;
    for (int i = 0; i < 2 * tips; ++i) {
        const float r = i % 2 ? 1.0f : 3.0f, a = 3.14159265f * i / tips;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// A comb of `teeth` teeth along y = 0, each 1 wide with a gap of 1, on a back at y = 3:
// half its corners turn the other way.
std::vector<Vector2> Comb(int teeth) {
    std::vector<Vector2> p;
    for (int i = 0; i < teeth; ++i) {
        const float x = 2.0f * static_cast<float>(i);
        p.insert(p.end(), {{x, 0}, {x + 1, 0}, {x + 1, 2}, {x + 2, 2}});
    }
    p.insert(p.end(), {{2.0f * static_cast<float>(teeth), 3}, {0, 3}});
    return p;
}

struct OutlineRow {
    const char* name;
    std::vector<Vector2> points;
    size_t maxParts;  ///< at most this many parts (a good cut stays small)
};

struct ConvexSplitTest : ::testing::TestWithParam<OutlineRow> {};

TEST_P(ConvexSplitTest, PartsAreConvexSmallAndCoverTheOutline) {
    const auto& row = GetParam();
    const ConvexSplit split = SplitIntoConvexParts(row.points, 8);
    ASSERT_EQ(split.problem, "");
    ASSERT_FALSE(split.parts.empty());
    EXPECT_LE(split.parts.size(), row.maxParts);
    float total = 0;
    for (const auto& part : split.parts) {
        EXPECT_GE(part.size(), 3u);
        EXPECT_LE(part.size(), 8u);
        EXPECT_TRUE(ConvexCounterClockwise(part));
        EXPECT_GT(Area(part), 0);
        total += Area(part);
    }
    const float area = std::abs(Area(row.points));
    EXPECT_NEAR(total, area, std::max(1e-3f, 1e-5f * area));  // float sums of a thousand parts
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, ConvexSplitTest,
    ::testing::Values(OutlineRow{"Square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 1},
                      OutlineRow{"SquareClockwise", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 1},
                      OutlineRow{"CornersOnAStraightSide", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 1},
                      OutlineRow{"LShape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 2},
                      OutlineRow{"UShape", {{-3, -1}, {3, -1}, {3, 3}, {2, 3}, {2, 0}, {-2, 0}, {-2, 3}, {-3, 3}}, 3},
                      OutlineRow{"TwelveCornersRound", Circle(12, 2), 3},
                      OutlineRow{"FivePointStar", Star(5), 7 /* fewer than its 8 triangles */},
                      // At the most points an outline may have: each tooth one part, the back a few.
                      OutlineRow{"CombOf1022Points", Comb(255), 255 + 255},
                      OutlineRow{"RoundOf1024Corners", Circle(1024, 100), 1024 / 6 + 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConvexSplitRefusals, OutlinesThatCannotBeShapesSayWhy) {
    const struct {
        std::vector<Vector2> points;
        const char* problem;
    } rows[] = {
        {{{0, 0}, {1, 1}}, "at least 3 points, found 2"},
        {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, "crosses"},
        {{{0, 0}, {1, 0}, {2, 0}}, "no area"},
        {{{0, 0}, {2, 0}, {2, 2}, {0, 0.001f}}, "point 0 and point 3 are at the same place"},
        {{{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, "crosses"},  // touches its own bottom edge
        {{{0, 0}, {2, 0}, {1, 0}, {1, 2}}, "folds back"},
        {Circle(1025, 100), "at most 1024 points, found 1025"},
        {{{0, 0}, {2, 0}, {2, 2}, {1, 3}, {0, 2}, {2, 0.001f}}, "point 1 and point 5 are at the same place"},  // far apart in the list
        {[] { auto comb = Comb(200); comb[21] = {13.5f, 0}; return comb; }(), "crosses"},  // a tooth's foot reaching into the next
    };
    for (const auto& row : rows) {
        const ConvexSplit split = SplitIntoConvexParts(row.points, 8);
        EXPECT_NE(split.problem.find(row.problem), std::string::npos) << split.problem;
        EXPECT_TRUE(split.parts.empty());
    }
}

}  // namespace
}  // namespace tf
