/*
 * Checks the encoder's output byte for byte. The Expected... helpers build the wanted stream from
 * single records, with object ids worked out independently of the encoder, and the tests compare
 * it with what Encode returns for the same data. List capacity matters as much as content, since
 * unused slots are written as zeros or as a null record; lists are therefore grown or cut first
 * and their capacity asserted before the bytes are compared. Other tests search the output for
 * particular byte patterns, and the last one decodes it again to look at repaired text.
 */
#include "Codec/Encoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Codec/Decoder.h"
#include "ByteSearch.h"
#include "StreamBuilder.h"
#include "TestLists.h"

namespace {

using namespace codec_test;

// --- the record sequences of each file, spelled out record by record ---

std::vector<uint8_t> ExpectedIntListData(std::vector<int32_t> slots, int32_t size, int32_t version) {
    // `slots` is the whole backing array, spare zeros included, while `size` counts the elements
    // in use; {11, 9, 0, 0} with size 2 is a list of two with capacity 4.
    StreamBuilder b;
    b.Header().Library().Class(1, "IntListData", {Member::System("list", kIntList)}).Ref(3);
    b.ListClass(3, kIntList).Ref(4).I32(size).I32(version);
    b.IntArray(4, slots).End();
    return b.Bytes();
}

// The caller passes nullRecord as raw bytes, so that the choice of null form is stated by the test
// and not computed here. It must cover charaCapacity minus charas.size() slots, and be empty when
// that is zero.
std::vector<uint8_t> ExpectedSaveData(const std::vector<int32_t>& endingSlots, int32_t endingCount, int32_t endingVersion,
                                      const std::vector<std::string>& charas, int32_t charaCapacity,
                                      int32_t charaVersion, int32_t time, bool hasBook,
                                      const std::vector<uint8_t>& nullRecord) {
    StreamBuilder b;
    b.Header().Library();
    b.Class(1, "SaveData",
            {Member::System("endings", kIntList), Member::System("charas", kStringList), Member::Int32("time"),
             Member::Bool("hasBook")})
        .Ref(3).Ref(4).I32(time).Bool(hasBook);
    b.ListClass(3, kIntList).Ref(5).I32(endingCount).I32(endingVersion);
    b.ListClass(4, kStringList).Ref(6).I32(static_cast<int32_t>(charas.size())).I32(charaVersion);
    b.IntArray(5, endingSlots);
    b.StringArray(6, charaCapacity);
    // Ids 3 to 6 belong to the two lists and their arrays, so the strings are numbered from 7 in
    // list order.
    for (std::size_t i = 0; i < charas.size(); ++i) b.Str(7 + static_cast<int32_t>(i), charas[i]);
    b.Raw(nullRecord).End();
    return b.Bytes();
}

// Ids run in blocks: the k entries take 5 to 4+k, then each entry takes two for its strings. With
// k = 2 the entries are 5 and 6, the first one's strings 7 and 8, the second one's 9 and 10.
std::vector<uint8_t> ExpectedRanking(const std::vector<PlayerData>& entries, int32_t capacity, int32_t version,
                                     const std::vector<uint8_t>& nullRecord) {
    const auto k = static_cast<int32_t>(entries.size());
    StreamBuilder b;
    b.Header().Library().Class(1, "RankingListData", {Member::System("list", kEntryList)}).Ref(3);
    b.ListClass(3, kEntryList).Ref(4).I32(k).I32(version);
    b.BinaryArray(4, capacity, Member::Cls("", "PlayerData"));
    // The array holds references and the null record; the entries themselves follow after it, in
    // the same order.
    for (int32_t j = 1; j <= k; ++j) b.Ref(4 + j);
    b.Raw(nullRecord);
    for (int32_t j = 1; j <= k; ++j) {
        if (j == 1) {
            b.Class(5, "PlayerData",
                    {Member::Str("playerID"), Member::Int32("charaNum"), Member::Int32("costTime"),
                     Member::Str("worldTime"), Member::Bool("hasBook")});
        } else {
            // Later entries name object 5 as the source of their layout, so the first entry has to
            // be written in full before them.
            b.ClassWithId(4 + j, 5);
        }
        const PlayerData& e = entries[static_cast<std::size_t>(j - 1)];
        b.Str(3 + k + 2 * j, e.playerID).I32(e.charaNum).I32(e.costTime).Str(4 + k + 2 * j, e.worldTime).Bool(e.hasBook);
    }
    b.End();
    return b.Bytes();
}

// A list grown by `added` additions and then cut back to `kept` elements, so
// its capacity is larger than its count.
template <class T>
TrackedList<T> GrownThenCut(const std::vector<T>& pool, int added, int kept) {
    TrackedList<T> list;
    // The pool is repeated when `added` exceeds its size. An empty pool is fine with `added` 0, as
    // the loop, and with it the modulo, is then never reached.
    for (int i = 0; i < added; ++i) list.Add(pool[static_cast<std::size_t>(i) % pool.size()]);
    // Needs kept <= added. With 129 added and 1 kept this removes 128 elements from index 1, and
    // the capacity stays at the 256 reached while growing.
    list.RemoveRange(kept, added - kept);
    return list;
}

// --- savedTimesEnd ---

TEST(EncodeInt32, CounterOfThreeIsTheKnown54Bytes) {
    const std::vector<uint8_t> expected = {
        0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04,
        0x01, 0x00, 0x00, 0x00, 0x0c, 0x53, 0x79, 0x73, 0x74, 0x65, 0x6d, 0x2e, 0x49, 0x6e, 0x74, 0x33, 0x32, 0x01,
        0x00, 0x00, 0x00, 0x07, 0x6d, 0x5f, 0x76, 0x61, 0x6c, 0x75, 0x65, 0x00, 0x08, 0x03, 0x00, 0x00, 0x00, 0x0b};
    EXPECT_EQ(nrbf::EncodeInt32(3), expected);
}

TEST(EncodeInt32, EveryValueTakesTheSame54BytesWithOnlyTheValueChanging) {
    const std::vector<uint8_t> three = nrbf::EncodeInt32(3);
    // The smallest Int32 is written as a subtraction because 2147483648 does not fit an int
    // literal before the minus is applied.
    for (const int32_t value : {0, 6, -1, 2147483647, -2147483647 - 1}) {
        std::vector<uint8_t> expected = three;
        const auto bytes = Int32Bytes(value);
        // The value sits just before the closing 0x0b: 54 bytes less that one and the four of the
        // value gives offset 49.
        std::copy(bytes.begin(), bytes.end(), expected.begin() + 49);
        EXPECT_EQ(nrbf::EncodeInt32(value), expected) << value;
    }
}

// --- savedEndings / settingsData ---

struct IntListSizeCase {
    int additions;
    int capacity;
};

void PrintTo(const IntListSizeCase& c, std::ostream* os) { *os << c.additions << " additions"; }

class IntListDataSize : public testing::TestWithParam<IntListSizeCase> {};

TEST_P(IntListDataSize, GrowsFourBytesPerSlotFrom460AtFourSlots) {
    const auto [additions, capacity] = GetParam();
    const IntListData data(Added(Iota(additions)));
    ASSERT_EQ(data.list.Capacity(), capacity);
    // The subtraction is done in int before the cast, so capacity 0 works as well: 460 + 4 * (0 -
    // 4) = 444. Capacity 8 gives 476.
    EXPECT_EQ(nrbf::Encode(data).size(), static_cast<std::size_t>(460 + 4 * (capacity - 4)));
}

// The pairs sit on both sides of each growth step: 4 additions still fit four slots, the 5th
// doubles to 8, the 9th to 16, the 17th to 32.
INSTANTIATE_TEST_SUITE_P(Slots, IntListDataSize,
                         testing::Values(IntListSizeCase{0, 0}, IntListSizeCase{1, 4}, IntListSizeCase{4, 4},
                                         IntListSizeCase{5, 8}, IntListSizeCase{7, 8}, IntListSizeCase{8, 8},
                                         IntListSizeCase{9, 16}, IntListSizeCase{17, 32}));

TEST(EncodeIntListData, SettingsListIsWrittenRecordByRecordIn476Bytes) {
    // Seven additions leave eight slots and a version of 7, so one zero follows the values.
    const IntListData settings(Added<int32_t>({400, 300, 2, 99, 20, 15, 6}));
    const auto bytes = nrbf::Encode(settings);
    EXPECT_EQ(bytes.size(), 476u);
    EXPECT_EQ(bytes, ExpectedIntListData({400, 300, 2, 99, 20, 15, 6, 0}, 7, 7));
}

TEST(EncodeIntListData, EmptySlotsAreZeroAndVersionIsTheListsCounter) {
    // Three additions, one removal and one Set make five changes, hence version 5. The 9 moves
    // down to index 1, and both slots past the count must come out as zero, whatever was stored
    // there earlier.
    TrackedList<int32_t> list = Added<int32_t>({-5, 7, 9});
    list.RemoveAt(1);
    list.Set(0, 11);
    EXPECT_EQ(nrbf::Encode(IntListData(std::move(list))), ExpectedIntListData({11, 9, 0, 0}, 2, 5));
}

TEST(EncodeIntListData, NeverFilledListHasAnEmptyBackingArray) {
    EXPECT_EQ(nrbf::Encode(IntListData()), ExpectedIntListData({}, 0, 0));
}

// --- savedata ---

TEST(EncodeSaveData, DefaultPersonalBestIs805Bytes) {
    const SaveData data(TrackedList<int32_t>(), Added<std::string>({"ro_m"}), 9999, false);
    const auto bytes = nrbf::Encode(data);
    EXPECT_EQ(bytes.size(), 805u);
    EXPECT_EQ(bytes, ExpectedSaveData({}, 0, 0, {"ro_m"}, 4, 1, 9999, false, {0x0d, 0x03}));
    // The lone id is string object 7, then one run of three nulls, then the end.
    const auto tail = Concat({{0x06}, Int32Bytes(7), {0x04}, TextBytes("ro_m"), {0x0d, 0x03, 0x0b}});
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - static_cast<long>(tail.size())));
    // endings never held an element: ArraySinglePrimitive id 5, length 0, Int32.
    EXPECT_EQ(CountOf(bytes, Concat({{0x0f}, Int32Bytes(5), Int32Bytes(0), {0x08}})), 1u);
}

// The null record follows from capacity minus team size: one empty slot gives the single 0x0a,
// three give 0x0d with the count 3, and a full or never filled array gives no record.
struct SaveDataCase {
    std::string name;
    std::vector<std::string> team;
    int capacity;
    std::vector<uint8_t> nullRecord;
};

void PrintTo(const SaveDataCase& c, std::ostream* os) { *os << c.name; }

class EncodeSaveDataTeam : public testing::TestWithParam<SaveDataCase> {};

TEST_P(EncodeSaveDataTeam, WritesTheTeamThenOneNullRecordForTheEmptySlots) {
    const SaveDataCase& c = GetParam();
    const SaveData data(TrackedList<int32_t>(), Added(c.team), 321, true);
    ASSERT_EQ(data.charas.Capacity(), c.capacity);
    // The expected version is the team size because each member is added once and nothing else
    // changes the list.
    EXPECT_EQ(nrbf::Encode(data), ExpectedSaveData({}, 0, 0, c.team, c.capacity, static_cast<int32_t>(c.team.size()),
                                                   321, true, c.nullRecord));
}

INSTANTIATE_TEST_SUITE_P(
    Teams, EncodeSaveDataTeam,
    testing::Values(SaveDataCase{"ThreeOfFour", {"ro_m", "va_m", "ro_s"}, 4, {0x0a}},
                    SaveDataCase{"FullFour", {"ro_m", "va_m", "ro_s", "va_s"}, 4, {}},
                    SaveDataCase{"FiveOfEight", {"ro_m", "va_m", "ro_s", "va_s", "ro_gb"}, 8, {0x0d, 0x03}},
                    SaveDataCase{"NoTeam", {}, 0, {}}),
    [](const auto& info) { return info.param.name; });

TEST(EncodeSaveData, FilledEndingsAreWrittenWithTheirZeros) {
    SaveData data(Added<int32_t>({3, 1}), Added<std::string>({"ro_m"}), 50, false);
    const auto bytes = nrbf::Encode(data);
    // Int slots have no null form, so the two spare ones are written as values, while the three
    // spare string slots collapse into one run.
    EXPECT_EQ(bytes, ExpectedSaveData({3, 1, 0, 0}, 2, 2, {"ro_m"}, 4, 1, 50, false, {0x0d, 0x03}));
}

// --- rankingListData ---

struct RankingCase {
    std::string name;
    int added;  // entries added, then cut back to `kept`
    int kept;
    int capacity;
    std::vector<uint8_t> nullRecord;
};

void PrintTo(const RankingCase& c, std::ostream* os) { *os << c.name; }

class EncodeRanking : public testing::TestWithParam<RankingCase> {};

TEST_P(EncodeRanking, EndsTheEntryArrayWithOneNullRecordForTheEmptySlots) {
    const RankingCase& c = GetParam();
    // The pool is exactly as long as the number of additions, so nothing repeats and the first
    // `kept` entries of the pool are the ones left in the list.
    const std::vector<PlayerData> pool = Entries(c.added);
    const RankingListData data(GrownThenCut(pool, c.added, c.kept));
    ASSERT_EQ(data.list.Capacity(), c.capacity);
    const std::vector<PlayerData> kept(pool.begin(), pool.begin() + c.kept);

    // The version is read from the list itself, so this test checks that it is written, not how it
    // is counted.
    EXPECT_EQ(nrbf::Encode(data), ExpectedRanking(kept, c.capacity, data.list.Version(), c.nullRecord));
}

// The large cases pin the switch between run forms. 256 - 1 = 255 nulls still fit the one-byte
// count of 0x0d; 512 - 256 = 256 need 0x0e with a four-byte count, low byte first. 511 is 0x1ff,
// hence ff 01 00 00.
INSTANTIATE_TEST_SUITE_P(
    Capacities, EncodeRanking,
    testing::Values(RankingCase{"ThreeInFour", 3, 3, 4, {0x0a}},
                    RankingCase{"FiveInEight", 5, 5, 8, {0x0d, 0x03}},
                    RankingCase{"FullFour", 4, 4, 4, {}},
                    RankingCase{"FullSixteen", 16, 16, 16, {}},
                    RankingCase{"FifteenInSixteen", 15, 15, 16, {0x0a}},
                    RankingCase{"NeverFilled", 0, 0, 0, {}},
                    RankingCase{"EmptiedFour", 1, 0, 4, {0x0d, 0x04}},
                    RankingCase{"TwoHundredFiftyFiveNulls", 129, 1, 256, {0x0d, 0xff}},
                    RankingCase{"TwoHundredFiftySixNulls", 257, 256, 512, {0x0e, 0x00, 0x01, 0x00, 0x00}},
                    RankingCase{"FiveHundredElevenNulls", 257, 1, 512, {0x0e, 0xff, 0x01, 0x00, 0x00}}),
    [](const auto& info) { return info.param.name; });

TEST(EncodeRanking, LaterEntriesReuseTheFirstEntrysClassRecord) {
    const RankingListData data(Added(Entries(15)));
    const auto bytes = nrbf::Encode(data);
    // Fifteen entries have ids 5 to 19. Object 5 carries the full class record, so 6 to 19 must
    // each appear as 0x01, their own id and the id 5.
    for (int32_t id = 6; id <= 19; ++id) {
        EXPECT_EQ(CountOf(bytes, Concat({{0x01}, Int32Bytes(id), Int32Bytes(5)})), 1u) << "entry " << id;
    }
    // "PlayerData" appears as a whole name only in the array's element type
    // and in the one full class record.
    EXPECT_EQ(CountOf(bytes, Concat({{0x0a}, TextBytes("PlayerData")})), 2u);
    // The 0x0a before the name is its length, ten bytes, and not a null record.
    EXPECT_EQ(CountOf(bytes, Concat({{0x05}, Int32Bytes(5), {0x0a}, TextBytes("PlayerData")})), 1u);
}

TEST(EncodeRanking, ChineseTextIsLengthPrefixedInUtf8Bytes) {
    // The three characters of the name take three bytes each, giving 9. The time has ten ASCII
    // characters and one ideographic space of three bytes, giving 13, so counting characters would
    // produce wrong prefixes.
    const RankingListData data(Added(std::vector<PlayerData>{Entry("张三丰", 2, 75, "09:41\u300012/01", false)}));
    const auto bytes = nrbf::Encode(data);
    // k = 1: playerID is string 6, worldTime string 7.
    EXPECT_EQ(CountOf(bytes, Concat({{0x06}, Int32Bytes(6), {9}, TextBytes("张三丰")})), 1u);
    EXPECT_EQ(CountOf(bytes, Concat({{0x06}, Int32Bytes(7), {13}, TextBytes("09:41\u300012/01")})), 1u);
}

struct PrefixCase {
    std::size_t length;
    std::vector<uint8_t> prefix;
};

void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.length << " bytes"; }

class LengthPrefix : public testing::TestWithParam<PrefixCase> {};

// Seven bits go into each byte, and the high bit says that another follows. For 300 the low group
// is 0x2c, written as 0xac, and the rest is 2. 127 and 16383 are the last lengths to fit one and
// two bytes.
TEST_P(LengthPrefix, UsesSevenBitGroupsLowFirst) {
    const auto& [length, prefix] = GetParam();
    const std::string name(length, 'a');
    const auto bytes = nrbf::Encode(RankingListData(Added(std::vector<PlayerData>{Entry(name, 0, 0, "", false)})));
    EXPECT_EQ(CountOf(bytes, Concat({{0x06}, Int32Bytes(6), prefix, TextBytes(name)})), 1u);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LengthPrefix,
                         testing::Values(PrefixCase{0, {0x00}}, PrefixCase{127, {0x7f}}, PrefixCase{128, {0x80, 0x01}},
                                         PrefixCase{300, {0xac, 0x02}}, PrefixCase{16383, {0xff, 0x7f}},
                                         PrefixCase{16384, {0x80, 0x80, 0x01}}));

TEST(EncodeRanking, InvalidUtf8IsRepairedSoTheFileStillReads) {
    // The literal is split because "\xffb" would be read as one hex escape. 0xff can never occur
    // in UTF-8 and becomes one U+FFFD; the cut-off sequence e5 bc becomes two, one for each byte.
    const RankingListData data(Added(std::vector<PlayerData>{Entry("a\xff" "b", 0, 0, "\xe5\xbc", false)}));
    const auto decoded = nrbf::DecodeRankingListData(nrbf::Encode(data));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded.value().list[0].playerID, "a\uFFFDb");
    EXPECT_EQ(decoded.value().list[0].worldTime, "\uFFFD\uFFFD");
}

}  // namespace
