// Decoding a save file allocates only what the value it returns keeps: one
// block per non-empty list and one per string too long for the string's own
// buffer. Everything the decoder needs along the way stays off the heap.
// Its own binary: it counts every operator new of the process.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "AllocationCounter.h"
#include "Codec/Decoder.h"
#include "Codec/Encoder.h"
#include "TestLists.h"

namespace {

using namespace codec_test;

// The heap blocks `value` holds.
int Blocks(const std::string& text) { return text.size() > std::string().capacity() ? 1 : 0; }
int Blocks(int32_t) { return 0; }
// Goes by Count(), not Capacity(), so a list that was filled and then cleared is expected to cost
// no block.
int Blocks(const IntListData& data) { return data.list.Count() > 0 ? 1 : 0; }
// One block for each of the two lists that has elements, plus one for each name too long for the
// string's own buffer. An empty list adds nothing.
int Blocks(const SaveData& data) {
    int blocks = (data.endings.Count() > 0 ? 1 : 0) + (data.charas.Count() > 0 ? 1 : 0);
    for (const std::string& chara : data.charas) blocks += Blocks(chara);
    return blocks;
}
// Both strings of an entry can add a block. FullRankingOfLongNames relies on this: 1 for the list
// and 15 for the 30-character names make 16.
int Blocks(const RankingListData& data) {
    int blocks = data.list.Count() > 0 ? 1 : 0;
    for (const PlayerData& entry : data.list) blocks += Blocks(entry.playerID) + Blocks(entry.worldTime);
    return blocks;
}

struct AllocationCase {
    std::string name;
    std::function<nrbf::SavedValue()> value;
    int blocks;  // what Blocks() must say, so the case is what it claims
};

void PrintTo(const AllocationCase& c, std::ostream* os) { *os << c.name; }

// An int32_t goes through EncodeInt32 and the other alternatives through Encode. The type is
// decayed first because `held` is a const reference and would not compare equal to int32_t.
std::vector<uint8_t> EncodeValue(const nrbf::SavedValue& value) {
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

// Decodes `bytes` with the decoder for T and returns how many allocations
// that took; the decoded value must equal `expected`.
template <class T>
long long CountDecode(const std::vector<uint8_t>& bytes, const T& expected) {
    long long before = 0;
    long long after = 0;
    if constexpr (std::is_same_v<T, int32_t>) {
        // The two readings enclose nothing but the decode call. Building the expectation may
        // allocate too, so the comparison has to come after the second reading; the other branches
        // keep the same order.
        before = AllocationCount();
        const auto decoded = nrbf::DecodeInt32(bytes);
        after = AllocationCount();
        // ok() is tested first, so value() is not called on a failed result.
        EXPECT_TRUE(decoded.ok() && decoded.value() == expected);
    } else if constexpr (std::is_same_v<T, IntListData>) {
        before = AllocationCount();
        const auto decoded = nrbf::DecodeIntListData(bytes);
        after = AllocationCount();
        EXPECT_TRUE(decoded.ok() && decoded.value() == expected);
    } else if constexpr (std::is_same_v<T, SaveData>) {
        before = AllocationCount();
        const auto decoded = nrbf::DecodeSaveData(bytes);
        after = AllocationCount();
        EXPECT_TRUE(decoded.ok() && decoded.value() == expected);
    } else {
        before = AllocationCount();
        const auto decoded = nrbf::DecodeRankingListData(bytes);
        after = AllocationCount();
        EXPECT_TRUE(decoded.ok() && decoded.value() == expected);
    }
    return after - before;
}

class DecodeAllocations : public testing::TestWithParam<AllocationCase> {};

// The value is built and encoded before CountDecode takes its first reading, so neither step adds
// to the count.
TEST_P(DecodeAllocations, OnlyWhatTheValueKeeps) {
    const nrbf::SavedValue value = GetParam().value();
    const int blocks = std::visit([](const auto& held) { return Blocks(held); }, value);
    // Checks the case's own number against Blocks() first. If they disagree, the test stops here
    // instead of judging the decoder by a wrong expectation.
    ASSERT_EQ(blocks, GetParam().blocks);
    const std::vector<uint8_t> bytes = EncodeValue(value);
    const long long calls = std::visit([&](const auto& held) { return CountDecode(bytes, held); }, value);
    // Equality catches both a temporary allocation made on the way and a missing one.
    EXPECT_EQ(calls, blocks);
}

// resize() cuts or pads each name with 'n' to exactly nameLength, so the names of one ranking all
// fall on the same side of the string's own buffer size.
RankingListData Ranking(int count, std::size_t nameLength) {
    std::vector<PlayerData> entries = Entries(count);
    for (PlayerData& entry : entries) entry.playerID.resize(nameLength, 'n');
    return RankingListData(Added(entries));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DecodeAllocations,
    testing::Values(
        AllocationCase{"Counter", [] { return nrbf::SavedValue(6); }, 0},
        AllocationCase{"NoEndings", [] { return nrbf::SavedValue(IntListData()); }, 0},
        AllocationCase{"Endings", [] { return nrbf::SavedValue(IntListData(Added<int32_t>({3, 1, 4, 0, 2}))); }, 1},
        AllocationCase{"Settings",
                       [] { return nrbf::SavedValue(IntListData(Added<int32_t>({400, 300, 2, 99, 20, 15, 6}))); }, 1},
        AllocationCase{"EmptyListsOfSomeCapacity",
                       [] {
                           // Adding a name and then clearing gives an empty list with a past,
                           // unlike the default-built list beside it. Both must decode without a
                           // block.
                           TrackedList<std::string> charas = Added<std::string>({"ro_m"});
                           charas.Clear();
                           return nrbf::SavedValue(SaveData(TrackedList<int32_t>(), charas, 9999, false));
                       },
                       0},
        AllocationCase{"PersonalBest",
                       [] {
                           return nrbf::SavedValue(SaveData(
                               TrackedList<int32_t>(), Added<std::string>({"ro_m", "va_m", "ro_s", "va_s", "ro_gb"}), 245,
                               true));
                       },
                       1},
        AllocationCase{"PersonalBestWithEndingsAndALongName",
                       [] {
                           // The three blocks are the endings list, the charas list and the
                           // 40-character name; "ro_m" fits in its string.
                           return nrbf::SavedValue(SaveData(Added<int32_t>({1, 2}),
                                                            Added<std::string>({"ro_m", std::string(40, 'x')}), 87, true));
                       },
                       3},
        AllocationCase{"NoRanking", [] { return nrbf::SavedValue(RankingListData()); }, 0},
        AllocationCase{"FullRanking", [] { return nrbf::SavedValue(Ranking(15, 8)); }, 1},
        AllocationCase{"FullRankingOfLongNames", [] { return nrbf::SavedValue(Ranking(15, 30)); }, 16}),
    [](const auto& info) { return info.param.name; });

}  // namespace
