// Every kind of save file decodes back to the value that was encoded,
// capacity and modification counter included.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "Codec/Decoder.h"
#include "Codec/Encoder.h"
#include "TestLists.h"

namespace {

using namespace codec_test;

TEST(RoundTrip, Int32) {
    // The list takes in both ends of the 32-bit range. The smallest value is written as a
    // subtraction because 2147483648 does not fit an int, so a minus sign in front of it would not
    // give an int.
    for (const int32_t value : {0, 1, 6, -1, 9999, 2147483647, -2147483647 - 1}) {
        const auto decoded = nrbf::DecodeInt32(nrbf::EncodeInt32(value));
        // ASSERT leaves the test here on failure, so value() is not read from a result that holds
        // an error.
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(decoded.value(), value);
    }
}

// Other tests pick entries by index: [1] as a list built by plain adds, [3] as the one cut down by
// RemoveRange. New cases belong at the end, or those indexes must change too.
std::vector<IntListData> IntLists() {
    std::vector<IntListData> lists;
    lists.emplace_back();
    lists.emplace_back(Added<int32_t>({400, 300, 2, 99, 20, 15, 6}));
    lists.emplace_back(Added<int32_t>({-7, 0, 2147483647, -2147483647 - 1}));
    // Forty adds give version 40 and capacity 64, by doubling from 4. RemoveRange drops 30
    // elements and counts once, and Set counts once, so ten elements (12, 2, 3, 34 to 40) remain
    // with capacity 64 and version 42.
    TrackedList<int32_t> cut = Added(Iota(40));
    cut.RemoveRange(3, 30);
    cut.Set(0, 12);
    lists.emplace_back(std::move(cut));
    // Capacity 3 and a negative version do not come from a few adds, so they show that the stored
    // numbers are carried over and not worked out again from the elements. The result is
    // dereferenced unchecked because two elements fit a capacity of 3.
    lists.emplace_back(*TrackedList<int32_t>::FromStored({5, 6}, 3, -12));
    return lists;
}

TEST(RoundTrip, IntListData) {
    for (const IntListData& data : IntLists()) {
        const auto decoded = nrbf::DecodeIntListData(nrbf::Encode(data));
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(decoded.value(), data);
        // List equality already takes in capacity and version; the two separate checks show which
        // of them differs when a case fails.
        EXPECT_EQ(decoded.value().list.Capacity(), data.list.Capacity());
        EXPECT_EQ(decoded.value().list.Version(), data.list.Version());
    }
}

// The entries are used by index elsewhere, [0] to [2], so their order is part of what those tests
// rely on.
std::vector<SaveData> SaveDatas() {
    std::vector<SaveData> all;
    all.emplace_back(TrackedList<int32_t>(), Added<std::string>({"ro_m"}), 9999, false);
    all.emplace_back(Added<int32_t>({1, 2, 3, 4, 5}),
                     Added<std::string>({"ro_m", "va_m", "ro_s", "va_s", "ro_gb", "va_gb", "ro_b", "va_b"}), 87, true);
    // The texts cover the empty string, characters of several bytes, and 300 bytes, a length whose
    // seven-bit prefix needs two bytes (AC 02).
    all.emplace_back(TrackedList<int32_t>(), Added<std::string>({"", "张", std::string(300, 'x'), "\u3000"}), -4, true);
    all.emplace_back();
    return all;
}

TEST(RoundTrip, SaveData) {
    for (const SaveData& data : SaveDatas()) {
        const auto decoded = nrbf::DecodeSaveData(nrbf::Encode(data));
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(decoded.value(), data);
    }
}

// Entries [1] to [4] are picked by index in the tests below, so keep the order.
std::vector<RankingListData> Rankings() {
    std::vector<RankingListData> all;
    all.emplace_back();
    all.emplace_back(Added(Entries(1)));
    // Fifteen adds leave a capacity of 16, so one slot of the backing array is unused.
    all.emplace_back(Added(Entries(15)));
    all.emplace_back(Added(std::vector<PlayerData>{Entry("小明", 7, 3599, "23:59\u300012/31", true),
                                                   Entry(std::string(1000, 'n'), -1, 0, "", false)}));
    // Sixteen adds and one removal leave the same fifteen entries and capacity 16 as the case with
    // Entries(15), but version 17 instead of 15. The two differ in the modification counter alone.
    TrackedList<PlayerData> trimmed = Added(Entries(16));
    trimmed.RemoveAt(15);
    all.emplace_back(std::move(trimmed));
    return all;
}

TEST(RoundTrip, RankingListData) {
    for (const RankingListData& data : Rankings()) {
        const auto decoded = nrbf::DecodeRankingListData(nrbf::Encode(data));
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        EXPECT_EQ(decoded.value(), data);
    }
}

TEST(DecodeAny, TellsTheKindsApartByTheirRootClass) {
    const auto counter = nrbf::DecodeAny(nrbf::EncodeInt32(5));
    ASSERT_TRUE(counter.ok()) << counter.error();
    // std::get throws when the variant holds another type, so a file taken for the wrong kind
    // fails the test here.
    EXPECT_EQ(std::get<int32_t>(counter.value()), 5);

    const IntListData list = IntLists()[1];
    const auto decodedList = nrbf::DecodeAny(nrbf::Encode(list));
    ASSERT_TRUE(decodedList.ok()) << decodedList.error();
    EXPECT_EQ(std::get<IntListData>(decodedList.value()), list);

    const SaveData save = SaveDatas()[1];
    const auto decodedSave = nrbf::DecodeAny(nrbf::Encode(save));
    ASSERT_TRUE(decodedSave.ok()) << decodedSave.error();
    EXPECT_EQ(std::get<SaveData>(decodedSave.value()), save);

    const RankingListData ranking = Rankings()[2];
    const auto decodedRanking = nrbf::DecodeAny(nrbf::Encode(ranking));
    ASSERT_TRUE(decodedRanking.ok()) << decodedRanking.error();
    EXPECT_EQ(std::get<RankingListData>(decodedRanking.value()), ranking);
}

// Each file here is well formed, so the refusal must come from the kind of its root and not from
// damage. The first two cases also look for the class name, in quotes, in the error text.
TEST(DecodeKind, AFileOfAnotherKindIsRefusedNamingWhatItHolds) {
    const auto asList = nrbf::DecodeIntListData(nrbf::Encode(SaveDatas()[0]));
    ASSERT_FALSE(asList.ok());
    EXPECT_NE(asList.error().find("\"SaveData\""), std::string::npos) << asList.error();

    const auto asCounter = nrbf::DecodeInt32(nrbf::Encode(IntLists()[1]));
    ASSERT_FALSE(asCounter.ok());
    EXPECT_NE(asCounter.error().find("\"IntListData\""), std::string::npos) << asCounter.error();

    EXPECT_FALSE(nrbf::DecodeRankingListData(nrbf::EncodeInt32(1)).ok());
    EXPECT_FALSE(nrbf::DecodeSaveData(nrbf::Encode(Rankings()[1])).ok());
}

// Every shorter prefix of a good file is a truncated file, and every one must
// be refused, never crash.
TEST(DecodeTruncated, EveryPrefixOfEveryKindIsAnError) {
    std::vector<std::vector<uint8_t>> files = {nrbf::EncodeInt32(3), nrbf::Encode(IntLists()[1]),
                                               nrbf::Encode(SaveDatas()[0]), nrbf::Encode(SaveDatas()[2]),
                                               nrbf::Encode(Rankings()[2]), nrbf::Encode(Rankings()[3])};
    for (const auto& file : files) {
        // For a file of n bytes the lengths 0 to n - 1 are tried: the empty input is included, the
        // whole file is not.
        for (std::size_t length = 0; length < file.size(); ++length) {
            // The span looks into the file's own storage without a copy, with its end set at the
            // cut.
            const std::span<const uint8_t> prefix(file.data(), length);
            ASSERT_FALSE(nrbf::DecodeAny(prefix).ok()) << "prefix of " << length << " of " << file.size();
            // The decoders for one kind get the prefix as well, whatever kind the file is, so all
            // five entry points meet each cut.
            ASSERT_FALSE(nrbf::DecodeInt32(prefix).ok());
            ASSERT_FALSE(nrbf::DecodeIntListData(prefix).ok());
            ASSERT_FALSE(nrbf::DecodeSaveData(prefix).ok());
            ASSERT_FALSE(nrbf::DecodeRankingListData(prefix).ok());
        }
    }
}

// A damaged byte anywhere either gives an error or a value that survives
// another round trip; nothing throws.
TEST(DecodeDamaged, AnySingleByteChangeIsHandled) {
    std::vector<std::vector<uint8_t>> files = {nrbf::EncodeInt32(3), nrbf::Encode(IntLists()[3]),
                                               nrbf::Encode(SaveDatas()[1]), nrbf::Encode(Rankings()[4])};
    for (const auto& file : files) {
        for (std::size_t at = 0; at < file.size(); ++at) {
            // Each byte is replaced by zero, by all ones, by itself with the top bit flipped, and
            // by itself plus one, where 0xff wraps to 0x00. A replacement can equal the old byte;
            // the file then decodes as before, which the checks below accept.
            for (const uint8_t change : {uint8_t{0x00}, uint8_t{0xff}, uint8_t(file[at] ^ 0x80), uint8_t(file[at] + 1)}) {
                std::vector<uint8_t> damaged = file;
                damaged[at] = change;
                const auto decoded = nrbf::DecodeAny(damaged);
                if (!decoded.ok()) {
                    EXPECT_FALSE(decoded.error().empty());
                    continue;
                }
                // std::visit needs the same return type for each alternative, and both branches
                // return what DecodeAny gives. The type is tested at compile time because the
                // counter has an encoder of its own name, EncodeInt32.
                const auto again = std::visit(
                    [](const auto& value) {
                        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, int32_t>) {
                            return nrbf::DecodeAny(nrbf::EncodeInt32(value));
                        } else {
                            return nrbf::DecodeAny(nrbf::Encode(value));
                        }
                    },
                    decoded.value());
                ASSERT_TRUE(again.ok()) << again.error();
                // The comparison is with the value read from the damaged file, not with the
                // undamaged one, since a changed byte may simply be another valid number or
                // letter.
                EXPECT_EQ(again.value(), decoded.value()) << "byte " << at;
            }
        }
    }
}

}  // namespace
