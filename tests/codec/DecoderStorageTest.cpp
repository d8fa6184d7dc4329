// How the decoder keeps what it has read: files far larger than its fixed
// working buffer, object ids of every kind (extremes, negatives, many at
// once), objects written in place inside one another, entries of several
// layouts in one list, and which of several reused ids an error names.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "Codec/Decoder.h"
#include "Codec/Encoder.h"
#include "StreamBuilder.h"
#include "TestLists.h"

namespace {

using namespace codec_test;

// The order is part of the layout: a record's values follow in this order without names, so the
// calls after Class() must write two lists, an Int32 and a Boolean.
const std::vector<Member> kStorageSaveDataMembers = {Member::System("endings", kIntList),
                                              Member::System("charas", kStringList), Member::Int32("time"),
                                              Member::Bool("hasBook")};
// Two of the members are strings and two are Int32, so values bound to the wrong member of the
// same type would still parse. The tests give them different contents to make such a swap visible.
const std::vector<Member> kStorageEntryMembers = {Member::Str("playerID"), Member::Int32("charaNum"),
                                           Member::Int32("costTime"), Member::Str("worldTime"),
                                           Member::Bool("hasBook")};
// The same members in another order.
const std::vector<Member> kEntryMembersReordered = {Member::Bool("hasBook"), Member::Int32("costTime"),
                                                    Member::Str("worldTime"), Member::Str("playerID"),
                                                    Member::Int32("charaNum")};

// The ends of the id range, where negating an id or stepping past it would overflow.
constexpr int32_t kMinId = std::numeric_limits<int32_t>::min();
constexpr int32_t kMaxId = std::numeric_limits<int32_t>::max();

// Compares the list's stored state as well as its elements. In these streams the capacity is the
// number of slots in the backing array, and the version is the number written after the size.
template <class T>
void ExpectStoredList(const TrackedList<T>& list, const std::vector<T>& elements, int capacity, int32_t version) {
    // Only the elements within the size are copied, so spare slots of the backing array do not
    // take part in the comparison.
    EXPECT_EQ(std::vector<T>(list.begin(), list.end()), elements);
    EXPECT_EQ(list.Capacity(), capacity);
    EXPECT_EQ(list.Version(), version);
}

// The visitor must return the same type for each alternative, and both branches yield a byte
// vector. DecodeLargeFile uses this to encode again whatever kind DecodeAny has returned.
std::vector<uint8_t> EncodeAny(const nrbf::SavedValue& value) {
    return std::visit(
        [](const auto& held) {
            if constexpr (std::is_same_v<std::decay_t<decltype(held)>, int32_t>) {
                return nrbf::EncodeInt32(held);
            } else {
                return nrbf::Encode(held);
            }
        },
        value);
}

// --- files much larger than the working buffer ---

struct LargeFileCase {
    // The file is made by a function, so these large buffers exist only while their own test runs.
    std::string name;
    std::function<std::vector<uint8_t>()> file;
};

void PrintTo(const LargeFileCase& c, std::ostream* os) { *os << c.name; }

class DecodeLargeFile : public testing::TestWithParam<LargeFileCase> {};

// A file the encoder wrote decodes to the value that encodes to the same
// bytes again, however many objects, values and ids it holds.
TEST_P(DecodeLargeFile, ReadsBackToTheSameBytes) {
    const std::vector<uint8_t> file = GetParam().file();
    // Guards the purpose of the case: should the encoder's output shrink to 32768 bytes or less,
    // the test fails here instead of passing on a small file.
    ASSERT_GT(file.size(), 32u * 1024u);
    const auto decoded = nrbf::DecodeAny(file);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    // Comparing bytes instead of values covers whatever the encoder writes, and it also requires
    // DecodeAny to have picked the right kind.
    EXPECT_EQ(EncodeAny(decoded.value()), file);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DecodeLargeFile,
    testing::Values(
        LargeFileCase{"RankingOf3000Entries", [] { return nrbf::Encode(RankingListData(Added(Entries(3000)))); }},
        LargeFileCase{"TeamOf5000Names",
                      [] {
                          // Names long enough that the decoder's guard against
                          // shared data expanding does not count them as that.
                          std::vector<std::string> names;
                          // The prefix has 18 characters, so the names run from 19 to 22
                          // characters. The number makes each one different, so a name in the
                          // wrong place changes the bytes.
                          for (int i = 0; i < 5000; ++i) names.push_back("chara_of_the_team_" + std::to_string(i));
                          return nrbf::Encode(SaveData(Added(Iota(700)), Added(names), 12, true));
                      }},
        LargeFileCase{"OneNameOf100000Bytes",
                      [] {
                          // This one string is longer than the 32768 bytes checked for above, so
                          // it is the length of a single value that is tested here, not the number
                          // of objects.
                          return nrbf::Encode(
                              SaveData(TrackedList<int32_t>(), Added<std::string>({std::string(100000, 'x')}), 1, false));
                      }},
        LargeFileCase{"ListOf20000Ints", [] { return nrbf::Encode(IntListData(Added(Iota(20000, -10000)))); }}),
    [](const auto& info) { return info.param.name; });

// --- object ids ---

struct IdCase {
    std::string name;
    std::vector<int32_t> ids;  // of the team's strings; none of 1, 3, 4, 5, 6
};

void PrintTo(const IdCase& c, std::ostream* os) { *os << c.name; }

// Spaced(40, -2, -1) gives -2 down to -41. The last id, first + (count - 1) * step, must fit in an
// int; the largest used here is 200 * 2^20 = 209,715,200.
std::vector<int32_t> Spaced(int count, int32_t first, int32_t step) {
    std::vector<int32_t> ids;
    for (int i = 0; i < count; ++i) ids.push_back(first + i * step);
    return ids;
}

class DecodeIds : public testing::TestWithParam<IdCase> {};

// The team's strings are referenced before they are written, each under an
// id of the case; every reference must find its own string.
TEST_P(DecodeIds, EveryIdFindsItsObject) {
    const std::vector<int32_t>& ids = GetParam().ids;
    const auto count = static_cast<int32_t>(ids.size());
    StreamBuilder b;
    b.Header().Library();
    // Ids 1 and 3 to 6 go to the root, the two lists and their arrays, which is why no case may
    // use them for a string.
    b.Class(1, "SaveData", kStorageSaveDataMembers).Ref(3).Ref(4).I32(5).Bool(true);
    b.ListClass(3, kIntList).Ref(5).I32(0).I32(0);
    b.ListClass(4, kStringList).Ref(6).I32(count).I32(count);
    b.IntArray(5, {});
    b.StringArray(6, count);
    // At this point none of the strings has been written, so the references cannot be resolved as
    // they are read.
    for (const int32_t id : ids) b.Ref(id);
    std::vector<std::string> expected;
    // Writes the strings in reverse, so pairing them with the references by position would fail:
    // for ids 7, 8, 9 they arrive as n9, n8, n7, and the list must still read n7, n8, n9. Testing
    // before the decrement lets the unsigned index stop at 0 without wrapping.
    for (std::size_t i = ids.size(); i-- > 0;) b.Str(ids[i], "n" + std::to_string(ids[i]));  // last first
    // Each text is made from its id, so a reference resolved to another object shows up as the
    // wrong text.
    for (const int32_t id : ids) expected.push_back("n" + std::to_string(id));
    b.End();
    const auto decoded = nrbf::DecodeSaveData(b.Bytes());
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ExpectStoredList<std::string>(decoded.value().charas, expected, count, count);
}

// Several sets are hard on a lookup that uses only the low bits of an id. SameLowBits runs 65536,
// 131072 and so on, with the low 16 bits all zero, and the multiples of 2^20 have 20 zero bits, so
// such a lookup would put them all in one place.
INSTANTIATE_TEST_SUITE_P(
    Ids, DecodeIds,
    testing::Values(IdCase{"Small", {7, 8, 9}},
                    IdCase{"Extremes", {kMinId, kMaxId, -1, 0x7FFFFFFE, kMinId + 1}},
                    IdCase{"Negative", Spaced(40, -2, -1)},
                    IdCase{"SameLowBits", Spaced(64, 1 << 16, 1 << 16)},
                    IdCase{"Consecutive", Spaced(64, 7, 1)},
                    IdCase{"MultiplesOfAPowerOfTwo", Spaced(200, 1 << 20, 1 << 20)},
                    IdCase{"ThousandsAtAStride", Spaced(3000, 100, 4099)}),
    [](const auto& info) { return info.param.name; });

// Library ids are looked up the same way, and any value is one.
TEST(DecodeIds, LibrariesOfAnyId) {
    for (const int32_t library : {0, -1, kMinId, kMaxId, 1 << 24}) {
        StreamBuilder b;
        // The library under test stands between two others, so finding it takes a real lookup and
        // not just the first or last declaration. The condition keeps the third id different
        // should 5 join the list, because declaring a library twice is refused.
        b.Header().Library(77).Library(library).Library(library == 5 ? 6 : 5);
        b.Class(1, "IntListData", {Member::System("list", kIntList)}, library).Ref(3);
        // The element is the library id itself, so the decoded list can be tied to this pass of
        // the loop.
        b.ListClass(3, kIntList).Ref(4).I32(1).I32(1).IntArray(4, {library});
        b.End();
        const auto decoded = nrbf::DecodeIntListData(b.Bytes());
        ASSERT_TRUE(decoded.ok()) << library << ": " << decoded.error();
        ExpectStoredList<int32_t>(decoded.value().list, {library}, 1, 1);
    }
}

// --- an id used twice ---

struct ReusedIdCase {
    // A case either gives an offset of at least 0 and leaves `otherwise` empty, or returns {-1, 0}
    // and puts the expected text in `otherwise`.
    std::string name;
    // Writes extra records after a good IntListData (ids 1, 3, 4); returns
    // the offset and id the message must name, or {-1, 0} for `otherwise`.
    std::function<std::pair<int64_t, int32_t>(StreamBuilder&)> extra;
    std::string otherwise;  // what the message says instead
};

void PrintTo(const ReusedIdCase& c, std::ostream* os) { *os << c.name; }

class DecodeReusedId : public testing::TestWithParam<ReusedIdCase> {};

// The test does not call End() itself. The callback decides how the stream finishes, which lets
// one case leave the end out.
TEST_P(DecodeReusedId, NamesTheSmallestIdAtItsSecondUse) {
    StreamBuilder b;
    b.Header().Library().Class(1, "IntListData", {Member::System("list", kIntList)}).Ref(3);
    b.ListClass(3, kIntList).Ref(4).I32(1).I32(1).IntArray(4, {5});
    const auto [offset, id] = GetParam().extra(b);
    const auto decoded = nrbf::DecodeIntListData(b.Bytes());
    ASSERT_FALSE(decoded.ok());
    // The offset is part of the expected text, so naming the right id at its first or third use
    // still fails.
    const std::string expected = offset >= 0 ? "byte " + std::to_string(offset) + ": object id " + std::to_string(id) +
                                                   " is used twice"
                                             : GetParam().otherwise;
    EXPECT_NE(decoded.error().find(expected), std::string::npos) << decoded.error();
}

// The offset the next record will start at.
int64_t Here(const StreamBuilder& b) { return static_cast<int64_t>(b.Size()); }

// Where two ids are reused, the smaller is expected even if the other was reused earlier in the
// stream. In each of these cases `at` must be read just before the second use of the expected id
// is written.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeReusedId,
    testing::Values(
        ReusedIdCase{"OnceReused",
                     [](StreamBuilder& b) {
                         b.Str(50, "a");
                         const int64_t at = Here(b);
                         b.Str(50, "b").End();
                         return std::pair<int64_t, int32_t>{at, 50};
                     },
                     ""},
        ReusedIdCase{"ThreeUsesNameTheSecond",
                     [](StreamBuilder& b) {
                         b.Str(50, "a");
                         const int64_t at = Here(b);
                         // The third use must not move the reported offset, so a decoder that kept
                         // the latest use would fail here.
                         b.Str(50, "b").Str(50, "c").End();
                         return std::pair<int64_t, int32_t>{at, 50};
                     },
                     ""},
        ReusedIdCase{"TheSmallerIdReusedLater",
                     [](StreamBuilder& b) {
                         // Id 60 is the first to be reused, before `at` is taken, yet 50 is
                         // expected because it is smaller. Stopping at the first repeat would name
                         // the wrong id.
                         b.Str(60, "a").Str(50, "b").Str(60, "c");
                         const int64_t at = Here(b);
                         b.Str(50, "d").End();
                         return std::pair<int64_t, int32_t>{at, 50};
                     },
                     ""},
        ReusedIdCase{"NegativeIdIsTheSmaller",
                     [](StreamBuilder& b) {
                         // Ids compare as signed numbers: read as unsigned, -9 would be larger
                         // than 9, and the message would name 9.
                         b.Str(9, "a").Str(9, "b").Str(-9, "c");
                         const int64_t at = Here(b);
                         b.Str(-9, "d").End();
                         return std::pair<int64_t, int32_t>{at, -9};
                     },
                     ""},
        ReusedIdCase{"TheRootId",
                     [](StreamBuilder& b) {
                         // The test body has already used id 1 for the root, so a single string is
                         // enough to make the second use.
                         const int64_t at = Here(b);
                         b.Str(1, "a").End();
                         return std::pair<int64_t, int32_t>{at, 1};
                     },
                     ""},
        ReusedIdCase{"AClassIdReusedByClassWithId",
                     [](StreamBuilder& b) {
                         const int64_t at = Here(b);
                         // The new object takes its layout from class record 3, the list, and so
                         // has to supply an array, a size and a version. Its own id is 3 too,
                         // which is the reuse to report.
                         b.ClassWithId(3, 3).IntArray(8, {}).I32(0).I32(0).End();
                         return std::pair<int64_t, int32_t>{at, 3};
                     },
                     ""},
        // A class record's id reused by another class record: a later
        // ClassWithId takes the later one's members (two here, not one), and
        // only then is the reuse reported.
        ReusedIdCase{"ClassWithIdTakesTheLatestLayout",
                     [](StreamBuilder& b) {
                         b.SystemClass(50, "A", {Member::Int32("x")}).I32(1);
                         const int64_t at = Here(b);
                         b.SystemClass(50, "B", {Member::Int32("x"), Member::Int32("y")}).I32(2).I32(3);
                         // Two values are written to match class "B". If the layout of "A" were
                         // used, the 5 would be left over and read as the start of the next
                         // record, and the message would be a different one.
                         b.ClassWithId(60, 50).I32(4).I32(5).End();
                         return std::pair<int64_t, int32_t>{at, 50};
                     },
                     ""},
        // The stream is checked to its end first, and a fault further on is
        // what gets reported.
        ReusedIdCase{"AFaultFurtherOnComesFirst",
                     [](StreamBuilder& b) {
                         // Id 50 is already used twice when the unknown record type comes, yet the
                         // message must be about the record type.
                         b.Str(50, "a").Str(50, "b").U8(99);
                         return std::pair<int64_t, int32_t>{-1, 0};
                     },
                     "record type 99"},
        ReusedIdCase{"ATruncatedStreamComesFirst",
                     [](StreamBuilder& b) {
                         // End() is left out on purpose, so the stream runs out after a reuse that
                         // would otherwise be reported.
                         b.Str(50, "a").Str(50, "b");
                         return std::pair<int64_t, int32_t>{-1, 0};
                     },
                     "stream ends"}),
    [](const auto& info) { return info.param.name; });

// --- objects written in place ---

// Every object sits inside the one that refers to it, five deep, so each
// one's values are interrupted by the values of those inside it.
TEST(DecodeInPlace, ASaveDataWrittenAsOneNestedRecord) {
    StreamBuilder b;
    b.Header().Library();
    b.Class(1, "SaveData", kStorageSaveDataMembers);
    // The array stands where a reference would, between the start of the list record and its size.
    // Three slots with a size of 2 leave the final 0 out, so {4, 2} is expected with capacity 3
    // and version 7.
    b.ListClass(3, kIntList).IntArray(5, {4, 2, 0}).I32(2).I32(7);
    // Strings written in place are mixed with a reference to string 9, which comes only after the
    // root. The null sits in slot 3, outside the size of 3, and so is accepted; inside the size it
    // would be refused.
    b.ListClass(4, kStringList).StringArray(6, 4).Str(7, "ro_m").Ref(9).Str(8, "va_s").Null().I32(3).I32(11);
    // These two values belong to the root, which has to resume with its third member after two
    // whole lists have been read in between.
    b.I32(245).Bool(true);
    b.Str(9, "ro_gb");
    b.End();
    const auto decoded = nrbf::DecodeSaveData(b.Bytes());
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ExpectStoredList<int32_t>(decoded.value().endings, {4, 2}, 3, 7);
    ExpectStoredList<std::string>(decoded.value().charas, {"ro_m", "ro_gb", "va_s"}, 4, 11);
    EXPECT_EQ(decoded.value().time, 245);
    EXPECT_TRUE(decoded.value().hasBook);
}

// Four entries in two layouts alternate inside one array: 10 and 20 define a layout each, and 30
// and 40 reuse them. The values that follow each record must be written in the order of the layout
// it takes.
TEST(DecodeInPlace, ARankingWrittenAsOneNestedRecord) {
    StreamBuilder b;
    b.Header().Library();
    b.Class(1, "RankingListData", {Member::System("list", kEntryList)});
    b.ListClass(3, kEntryList);
    b.ObjectArray(4, 4);
    b.Class(10, "PlayerData", kStorageEntryMembers).Str(11, "甲").I32(1).I32(100).Str(12, "10:00").Bool(true);
    // The reordered layout puts worldTime ahead of playerID, so "11:00" comes before the name
    // here.
    b.Class(20, "PlayerData", kEntryMembersReordered).Bool(false).I32(200).Str(21, "11:00").Str(22, "乙").I32(2);
    // Takes the layout of entry 10 although entry 20 came in between, and shares its "10:00"
    // through string 12.
    b.ClassWithId(30, 10).Str(31, "丙").I32(3).I32(300).Ref(12).Bool(false);
    // The null worldTime is expected to decode to an empty string, not to be refused as a null
    // list is. The name refers to string 22 and so repeats that of entry 20.
    b.ClassWithId(40, 20).Bool(true).I32(400).Null().Ref(22).I32(4);
    b.I32(4).I32(9);  // _size, _version
    b.End();
    const auto decoded = nrbf::DecodeRankingListData(b.Bytes());
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ExpectStoredList<PlayerData>(decoded.value().list,
                           {Entry("甲", 1, 100, "10:00", true), Entry("乙", 2, 200, "11:00", false),
                            Entry("丙", 3, 300, "10:00", false), Entry("乙", 4, 400, "", true)},
                           4, 9);
}

// --- entries of several layouts ---

struct EntryLayoutCase {
    std::string name;
    std::function<void(StreamBuilder&)> second;  // the second entry, id 20, in place
    std::string reason;                          // part of the message; empty: decodes
};

void PrintTo(const EntryLayoutCase& c, std::ostream* os) { *os << c.name; }

class DecodeEntryLayouts : public testing::TestWithParam<EntryLayoutCase> {};

// A good first entry fixes nothing about the next one: each entry's own
// layout is checked, whether new or reused.
TEST_P(DecodeEntryLayouts, EachEntryIsCheckedByItsOwnLayout) {
    // The entry from the case stands between two that use the first layout. Entry 30 goes back to
    // class 10, so a decoder that kept using the latest layout would misread it.
    StreamBuilder b;
    b.Header().Library();
    b.Class(1, "RankingListData", {Member::System("list", kEntryList)}).Ref(3);
    b.ListClass(3, kEntryList).Ref(4).I32(3).I32(3);
    b.ObjectArray(4, 3);
    b.Class(10, "PlayerData", kStorageEntryMembers).Str(11, "a").I32(1).I32(10).Str(12, "t").Bool(true);
    // The callback has to write one complete object, because the array has 3 slots and entry 30
    // must land in the last one.
    GetParam().second(b);
    b.ClassWithId(30, 10).Str(31, "c").I32(3).I32(30).Ref(12).Bool(false);
    b.End();
    const auto decoded = nrbf::DecodeRankingListData(b.Bytes());
    const std::string& reason = GetParam().reason;
    // The cases that decode describe the same second entry ("b", 2, 20, "u", false) in different
    // ways, so one expected list serves them all.
    if (reason.empty()) {
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        ExpectStoredList<PlayerData>(decoded.value().list,
                               {Entry("a", 1, 10, "t", true), Entry("b", 2, 20, "u", false), Entry("c", 3, 30, "t", false)},
                               3, 3);
    } else {
        ASSERT_FALSE(decoded.ok());
        EXPECT_NE(decoded.error().find(reason), std::string::npos) << decoded.error();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DecodeEntryLayouts,
    testing::Values(
        EntryLayoutCase{"SameLayout",
                        [](StreamBuilder& b) { b.ClassWithId(20, 10).Str(21, "b").I32(2).I32(20).Str(22, "u").Bool(false); },
                        ""},
        EntryLayoutCase{"AnotherOrder",
                        [](StreamBuilder& b) {
                            // Here string 22 comes before string 21, yet "b" must still end up as
                            // the name and "u" as the time.
                            b.Class(20, "PlayerData", kEntryMembersReordered).Bool(false).I32(20).Str(22, "u").Str(21, "b").I32(2);
                        },
                        ""},
        EntryLayoutCase{"SameOrderNewRecord",
                        [](StreamBuilder& b) {
                            // The members are the same as in entry 10, but they are declared again
                            // under a new id, so the record has to be accepted on its own
                            // declaration.
                            b.Class(20, "PlayerData", kStorageEntryMembers).Str(21, "b").I32(2).I32(20).Str(22, "u").Bool(false);
                        },
                        ""},
        EntryLayoutCase{"AMemberMissing",
                        [](StreamBuilder& b) {
                            // The hasBook value is left out along with its declaration, so the
                            // stream stays aligned and the layout is the only fault.
                            b.Class(20, "PlayerData",
                                    {Member::Str("playerID"), Member::Int32("charaNum"), Member::Int32("costTime"),
                                     Member::Str("worldTime")})
                                .Str(21, "b").I32(2).I32(20).Str(22, "u");
                        },
                        "RankingListData.list._items[1] (\"PlayerData\") has members (playerID, charaNum, costTime, "
                        "worldTime), expected"},
        EntryLayoutCase{"AnotherClassOfTheSameMembers",
                        [](StreamBuilder& b) {
                            // The members match exactly and only the class name differs, so
                            // comparing the layout alone would accept this entry.
                            b.Class(20, "PlayerDatum", kStorageEntryMembers).Str(21, "b").I32(2).I32(20).Str(22, "u").Bool(false);
                        },
                        "RankingListData.list._items[1] refers to a \"PlayerDatum\", not a \"PlayerData\""},
        EntryLayoutCase{"CostTimeOfAnotherType",
                        [](StreamBuilder& b) {
                            // The names and their order are right, and only the type of costTime
                            // differs. The path in the message must lead to slot 1 and to that
                            // member.
                            b.Class(20, "PlayerData",
                                    {Member::Str("playerID"), Member::Int32("charaNum"), Member::Bool("costTime"),
                                     Member::Str("worldTime"), Member::Bool("hasBook")})
                                .Str(21, "b").I32(2).Bool(true).Str(22, "u").Bool(false);
                        },
                        "RankingListData.list._items[1].costTime is not an Int32"},
        EntryLayoutCase{"NameIsAnEntry",
                        [](StreamBuilder& b) { b.ClassWithId(20, 10).Ref(10).I32(2).I32(20).Str(22, "u").Bool(false); },
                        "RankingListData.list._items[1].playerID refers to a \"PlayerData\", not a string"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
