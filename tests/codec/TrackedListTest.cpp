/*
 * Checks a list's elements together with the two numbers kept beside them, its capacity and its
 * count of changes. A table of operations, each run on a new empty list, pins how both numbers
 * move: capacity goes to 4 and then doubles, and the version rises by one for each change.
 * Separate tests then cover lists restored from stored state, lookup, refused indexes and
 * equality.
 */
#include "Codec/TrackedList.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One row of the table: an operation on an empty list and the full state expected after it. The
// name also becomes part of the test's name.
struct GrowthCase {
    std::string name;
    // The std::function gives the generic lambdas of the table one common type, with auto& deduced
    // as TrackedList<int>&.
    std::function<void(TrackedList<int>&)> change;
    std::vector<int> elements;
    int capacity;
    int32_t version;
};

// The values restart at 0 with each call, so adds made after a Clear() are again 0, 1, 2 and so
// on.
void AddMany(TrackedList<int>& list, int count) {
    for (int i = 0; i < count; ++i) list.Add(i);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GrowthCase.
void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.name; }

class TrackedListGrowth : public testing::TestWithParam<GrowthCase> {};

TEST_P(TrackedListGrowth, KeepsCapacityAndVersionOfTheSavedListType) {
    const GrowthCase& c = GetParam();
    TrackedList<int> list;
    c.change(list);
    // The elements are copied to a vector because comparing lists would bring in capacity and
    // version, which are checked on their own below.
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), c.elements);
    EXPECT_EQ(list.Count(), static_cast<int>(c.elements.size()));
    EXPECT_EQ(list.Capacity(), c.capacity);
    EXPECT_EQ(list.Version(), c.version);
}

// An operation counts once however many elements it touches. In AddAfterClearReusesCapacity five
// adds, one Clear and eight adds give version 14, while the capacity stays at the 8 reached by the
// fifth add. Names must be unique and made of letters and digits, since the last lambda turns them
// into test names.
INSTANTIATE_TEST_SUITE_P(
    Operations, TrackedListGrowth,
    testing::Values(
        GrowthCase{"NeverHeldAnElement", [](auto&) {}, {}, 0, 0},
        GrowthCase{"FirstAddGivesFour", [](auto& l) { l.Add(7); }, {7}, 4, 1},
        GrowthCase{"FourAddsStayAtFour", [](auto& l) { AddMany(l, 4); }, {0, 1, 2, 3}, 4, 4},
        GrowthCase{"FifthAddDoubles", [](auto& l) { AddMany(l, 5); }, {0, 1, 2, 3, 4}, 8, 5},
        GrowthCase{"SeventeenthAddDoublesAgain", [](auto& l) { AddMany(l, 17); },
                   {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 32, 17},
        GrowthCase{"InsertIntoEmptyGivesFour", [](auto& l) { l.Insert(0, 9); }, {9}, 4, 1},
        GrowthCase{"InsertIntoFullDoubles", [](auto& l) { AddMany(l, 4); l.Insert(1, 9); }, {0, 9, 1, 2, 3}, 8, 5},
        GrowthCase{"InsertAtEnd", [](auto& l) { AddMany(l, 2); l.Insert(2, 9); }, {0, 1, 9}, 4, 3},
        GrowthCase{"SetCountsAsChange", [](auto& l) { AddMany(l, 2); l.Set(1, 5); }, {0, 5}, 4, 3},
        GrowthCase{"RemoveAtCounts", [](auto& l) { AddMany(l, 3); l.RemoveAt(0); }, {1, 2}, 4, 4},
        GrowthCase{"RemoveFoundCounts", [](auto& l) { AddMany(l, 3); EXPECT_TRUE(l.Remove(1)); }, {0, 2}, 4, 4},
        GrowthCase{"RemoveMissingDoesNotCount", [](auto& l) { AddMany(l, 3); EXPECT_FALSE(l.Remove(8)); },
                   {0, 1, 2}, 4, 3},
        GrowthCase{"RemoveOnlyFirstEqual", [](auto& l) { l.Add(1); l.Add(2); l.Add(1); l.Remove(1); }, {2, 1}, 4, 4},
        GrowthCase{"ClearKeepsCapacity", [](auto& l) { AddMany(l, 5); l.Clear(); }, {}, 8, 6},
        GrowthCase{"ClearOfEmptyStillCounts", [](auto& l) { l.Clear(); }, {}, 0, 1},
        GrowthCase{"RemoveRangeCountsOnce", [](auto& l) { AddMany(l, 5); l.RemoveRange(1, 3); }, {0, 4}, 8, 6},
        GrowthCase{"EmptyRemoveRangeDoesNotCount", [](auto& l) { AddMany(l, 2); l.RemoveRange(2, 0); }, {0, 1}, 4, 2},
        GrowthCase{"AddAfterClearReusesCapacity", [](auto& l) { AddMany(l, 5); l.Clear(); AddMany(l, 8); },
                   {0, 1, 2, 3, 4, 5, 6, 7}, 8, 14},
        GrowthCase{"InitializerListAddsOneByOne", [](auto& l) { l = TrackedList<int>{4, 5, 6, 7, 8}; },
                   {4, 5, 6, 7, 8}, 8, 5}),
    [](const auto& info) { return info.param.name; });

TEST(TrackedList, VersionWrapsLikeAStored32BitInt) {
    auto list = TrackedList<int>::FromStored({1}, 4, INT32_MAX);
    ASSERT_TRUE(list.has_value());
    // Set counts as one change, which takes the counter from its highest value round to its
    // lowest.
    list->Set(0, 2);
    EXPECT_EQ(list->Version(), INT32_MIN);
}

TEST(TrackedList, FromStoredKeepsStateAndGrowsFromIt) {
    auto list = TrackedList<std::string>::FromStored({"a", "b"}, 2, 40);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Capacity(), 2);
    EXPECT_EQ(list->Version(), 40);
    // The restored list is full at 2, so growth doubles the stored capacity to 4; the change count
    // likewise goes on from 40.
    list->Add("c");
    EXPECT_EQ(list->Capacity(), 4);
    EXPECT_EQ(list->Version(), 41);
}

TEST(TrackedList, FromStoredRefusesMoreElementsThanCapacity) {
    EXPECT_FALSE(TrackedList<int>::FromStored({1, 2, 3}, 2, 0).has_value());
    // A negative capacity is refused even without elements, while zero is valid for an empty list.
    EXPECT_FALSE(TrackedList<int>::FromStored({}, -1, 0).has_value());
    EXPECT_TRUE(TrackedList<int>::FromStored({}, 0, 0).has_value());
}

TEST(TrackedList, LookupFindsFirstEqualElement) {
    const TrackedList<std::string> list{"ro_m", "va_s", "ro_m"};
    EXPECT_TRUE(list.Contains("va_s"));
    EXPECT_FALSE(list.Contains("va_m"));
    EXPECT_EQ(list.IndexOf("ro_m"), 0);
    EXPECT_EQ(list.IndexOf("va_s"), 1);
    EXPECT_EQ(list.IndexOf("va_b"), -1);
    EXPECT_EQ(list[2], "ro_m");
}

TEST(TrackedList, OutOfRangeAccessThrowsAndChangesNothing) {
    TrackedList<int> list{1, 2};
    // The cast to void only discards the result; the access itself is what must throw.
    EXPECT_THROW((void)list[2], std::out_of_range);
    EXPECT_THROW((void)list[-1], std::out_of_range);
    EXPECT_THROW(list.Set(2, 0), std::out_of_range);
    // Index 2, just past the last element, would be a valid place to insert; 3 is the first one
    // refused.
    EXPECT_THROW(list.Insert(3, 0), std::out_of_range);
    EXPECT_THROW(list.RemoveAt(2), std::out_of_range);
    // The start is in range, but 1 + 2 reaches past the two elements, so the whole call is refused
    // and nothing is removed.
    EXPECT_THROW(list.RemoveRange(1, 2), std::out_of_range);
    EXPECT_EQ(list.Count(), 2);
    // The version is still the 2 left by the two initial adds, so refused calls are not counted.
    EXPECT_EQ(list.Version(), 2);
}

TEST(TrackedList, EqualityComparesStoredState) {
    TrackedList<int> a{1, 2};
    TrackedList<int> b{1, 2};
    EXPECT_EQ(a, b);
    b.Set(0, 1);  // same elements, one change more
    EXPECT_NE(a, b);
    // Two adds leave the first list at capacity 4 and version 2; here only the capacity, 8, is
    // different.
    const auto c = TrackedList<int>::FromStored({1, 2}, 8, 2);
    EXPECT_NE(a, *c);  // same elements and version, other capacity
}

}  // namespace
