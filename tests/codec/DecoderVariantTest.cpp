// Streams the encoder never writes but that hold the same values in forms
// the format allows: the decoder must read them all.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Codec/Decoder.h"
#include "Codec/Encoder.h"
#include "StreamBuilder.h"
#include "TestLists.h"

namespace {

using namespace codec_test;

// Values written after a class record with this layout must come in the same order: reference to
// endings, reference to charas, Int32, Bool. The tests sharing it spell this out as
// Ref(3).Ref(4).I32(...).Bool(...), so a reordering here has to be repeated in them.
const std::vector<Member> kVariantSaveDataMembers = {Member::System("endings", kIntList),
                                              Member::System("charas", kStringList), Member::Int32("time"),
                                              Member::Bool("hasBook")};
const std::vector<Member> kVariantEntryMembers = {Member::Str("playerID"), Member::Int32("charaNum"),
                                           Member::Int32("costTime"), Member::Str("worldTime"),
                                           Member::Bool("hasBook")};

// Checks three things apart because the stream stores them apart: the elements counted by _size,
// the length of the array behind _items, and _version. They are EXPECTs, so one mismatch does not
// hide the others.
template <class T>
void ExpectVariantList(const TrackedList<T>& list, const std::vector<T>& elements, int capacity, int32_t version) {
    EXPECT_EQ(std::vector<T>(list.begin(), list.end()), elements);
    EXPECT_EQ(list.Capacity(), capacity);
    EXPECT_EQ(list.Version(), version);
}

nrbf::Result<SaveData> DecodeSave(const StreamBuilder& b) { return nrbf::DecodeSaveData(b.Bytes()); }

TEST(DecodeVariant, MembersInAnotherOrder) {
    StreamBuilder b;
    b.Header().Library();
    // The values follow the order declared here, so reference 4 belongs to charas and reference 3
    // to endings. Matching members by position instead of by name would fail on the first value.
    b.Class(1, "SaveData",
            {Member::Bool("hasBook"), Member::System("charas", kStringList), Member::Int32("time"),
             Member::System("endings", kIntList)})
        .Bool(true).Ref(4).I32(321).Ref(3);
    // With _version declared first, 9 is the version and the closing 1 is the size. Array 5 has
    // two slots, {42, 0}, so the result is one element, 42, with capacity 2.
    b.SystemClass(3, kIntList, {Member::Int32("_version"), Member::IntArray("_items"), Member::Int32("_size")})
        .I32(9).Ref(5).I32(1);
    // Here the size comes first: 2 elements, version 3, then the reference to array 6.
    b.SystemClass(4, kStringList, {Member::Int32("_size"), Member::Int32("_version"), Member::StrArray("_items")})
        .I32(2).I32(3).Ref(6);
    b.IntArray(5, {42, 0});
    b.StringArray(6, 2).Str(7, "ro_m").Str(8, "va_s");
    b.End();
    const auto decoded = DecodeSave(b);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ExpectVariantList<int32_t>(decoded.value().endings, {42}, 2, 9);
    ExpectVariantList<std::string>(decoded.value().charas, {"ro_m", "va_s"}, 2, 3);
    EXPECT_EQ(decoded.value().time, 321);
    EXPECT_TRUE(decoded.value().hasBook);
}

TEST(DecodeVariant, IdsInAnyOrderWithTheRootLast) {
    StreamBuilder b;
    // The header names 900 as the root, which is the id of the last object written, so the root
    // has to be found by id and not by being first. The library id 77 is likewise repeated in the
    // class record that belongs to it.
    b.Header(900).Library(77);
    // Id -5 is negative and points forward to array 31, while the root points back to -5. Ids
    // therefore serve purely as keys: neither their sign nor their order carries meaning.
    b.ListClass(-5, kIntList).Ref(31).I32(3).I32(3);
    b.IntArray(31, {7, 8, 9, 0});
    b.Class(900, "IntListData", {Member::System("list", kIntList)}, 77).Ref(-5);
    b.End();
    const auto decoded = nrbf::DecodeIntListData(b.Bytes());
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ExpectVariantList<int32_t>(decoded.value().list, {7, 8, 9}, 4, 3);
}

// The callback must fill exactly three slots: the array it completes is declared with length 4 and
// already holds one string.
struct NullFormCase {
    std::string name;
    std::function<void(StreamBuilder&)> nulls;  // three empty slots
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in its
// output; without it the struct would be shown as raw bytes.
void PrintTo(const NullFormCase& c, std::ostream* os) { *os << c.name; }

class DecodeNullForms : public testing::TestWithParam<NullFormCase> {};

TEST_P(DecodeNullForms, AllFormsStandForEmptySlots) {
    StreamBuilder b;
    b.Header().Library();
    b.Class(1, "SaveData", kVariantSaveDataMembers).Ref(3).Ref(4).I32(9999).Bool(false);
    b.ListClass(3, kIntList).Ref(5).I32(0).I32(0);
    b.ListClass(4, kStringList).Ref(6).I32(1).I32(1);
    b.IntArray(5, {});
    // Length 4 with one string leaves three slots open, and these become spare capacity: the
    // list's size is 1, so the result is {"ro_m"} with capacity 4.
    b.StringArray(6, 4).Str(7, "ro_m");
    GetParam().nulls(b);
    b.End();
    const auto decoded = DecodeSave(b);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ExpectVariantList<std::string>(decoded.value().charas, {"ro_m"}, 4, 1);
    // Whatever form was read, the encoder writes the usual one.
    EXPECT_EQ(nrbf::Encode(decoded.value()).size(), 805u);
}

// A run record counts for as many slots as it states, so the cases add up to three in different
// ways: 3, 3, 1+1+1, and for Mixed 1+1+1 across three record kinds. Mixed shows that runs may
// follow one another within a single array.
INSTANTIATE_TEST_SUITE_P(
    Forms, DecodeNullForms,
    testing::Values(NullFormCase{"ObjectNullMultiple256", [](StreamBuilder& b) { b.Nulls256(3); }},
                    NullFormCase{"ObjectNullMultiple", [](StreamBuilder& b) { b.NullsMany(3); }},
                    NullFormCase{"ThreeObjectNulls", [](StreamBuilder& b) { b.Null().Null().Null(); }},
                    NullFormCase{"Mixed", [](StreamBuilder& b) { b.Null().NullsMany(1).Nulls256(1); }}),
    [](const auto& info) { return info.param.name; });

// The callback writes just the array's header. The elements are added by the test and are the same
// for each case, so a new case must keep id 6 and length 3.
struct StringArrayCase {
    std::string name;
    std::function<void(StreamBuilder&)> header;  // array record id 6, length 3
};

void PrintTo(const StringArrayCase& c, std::ostream* os) { *os << c.name; }

class DecodeStringArrayForms : public testing::TestWithParam<StringArrayCase> {};

TEST_P(DecodeStringArrayForms, CharasMayComeInAnyArrayRecord) {
    StreamBuilder b;
    b.Header().Library();
    b.Class(1, "SaveData", kVariantSaveDataMembers).Ref(3).Ref(4).I32(10).Bool(true);
    b.ListClass(3, kIntList).Ref(5).I32(0).I32(0);
    b.ListClass(4, kStringList).Ref(6).I32(2).I32(5);
    b.IntArray(5, {});
    GetParam().header(b);
    // Two strings and a null fill the three declared slots. With _size 2 and _version 5 the list
    // reads as two elements, capacity 3.
    b.Str(7, "va_b").Str(8, "ro_b").Null();
    b.End();
    const auto decoded = DecodeSave(b);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ExpectVariantList<std::string>(decoded.value().charas, {"va_b", "ro_b"}, 3, 5);
}

// The two String cases state the element type in the array record, the two Object cases leave it
// open, so there the elements have to prove to be strings by their own records.
INSTANTIATE_TEST_SUITE_P(
    Records, DecodeStringArrayForms,
    testing::Values(StringArrayCase{"ArraySingleString", [](StreamBuilder& b) { b.StringArray(6, 3); }},
                    StringArrayCase{"ArraySingleObject", [](StreamBuilder& b) { b.ObjectArray(6, 3); }},
                    StringArrayCase{"BinaryArrayOfString",
                                    [](StreamBuilder& b) { b.BinaryArray(6, 3, Member::Str("")); }},
                    StringArrayCase{"BinaryArrayOfObject",
                                    [](StreamBuilder& b) { b.BinaryArray(6, 3, Member::Obj("")); }}),
    [](const auto& info) { return info.param.name; });

TEST(DecodeVariant, IntArrayAsBinaryArray) {
    StreamBuilder b;
    b.Header().Library().Class(1, "IntListData", {Member::System("list", kIntList)}).Ref(3);
    b.ListClass(3, kIntList).Ref(4).I32(2).I32(2);
    // Elements of a primitive type are bare values with no record of their own, so all four slots
    // are written out, the two unused ones as zeros. A run of nulls could not stand for them.
    b.BinaryArray(4, 4, Member::Int32("")).I32(5).I32(6).I32(0).I32(0);
    b.End();
    const auto decoded = nrbf::DecodeIntListData(b.Bytes());
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ExpectVariantList<int32_t>(decoded.value().list, {5, 6}, 4, 2);
}

TEST(DecodeVariant, EntriesWrittenInPlaceWithSharedAndBackwardStrings) {
    StreamBuilder b;
    b.Header().Library();
    b.Str(50, "10:00\u300001/01");  // a string written before anything refers to it
    b.Class(1, "RankingListData", {Member::System("list", kEntryList)}).Ref(3);
    b.ListClass(3, kEntryList).Ref(4).I32(2).I32(2);
    // Four slots are declared; the two entries written in place take the first two, and the run of
    // two nulls at the end takes the rest. Strings nested inside an entry belong to its members
    // and do not use up slots.
    b.BinaryArray(4, 4, Member::Cls("", "PlayerData"));
    // First entry in place, with members in another order.
    b.Class(20, "PlayerData",
            {Member::Bool("hasBook"), Member::Str("worldTime"), Member::Int32("costTime"), Member::Int32("charaNum"),
             Member::Str("playerID")})
        .Bool(true).Ref(50).I32(300).I32(2).Str(21, "甲");
    // Second entry in place too, reusing the layout; its name is the first's string.
    b.ClassWithId(22, 20).Bool(false).Ref(50).I32(400).I32(1).Ref(21);
    b.Nulls256(2);
    b.End();
    const auto decoded = nrbf::DecodeRankingListData(b.Bytes());
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ExpectVariantList<PlayerData>(decoded.value().list,
                           {Entry("甲", 2, 300, "10:00\u300001/01", true), Entry("甲", 1, 400, "10:00\u300001/01", false)},
                           4, 2);
}

// The library record stands where the array's single element is due. It has to be processed
// without being counted as that element, and it must precede the class record, which refers to
// library 9.
TEST(DecodeVariant, LibraryDeclaredJustBeforeItsFirstUseInsideAnArray) {
    StreamBuilder b;
    b.Header().Library(2);
    b.Class(1, "RankingListData", {Member::System("list", kEntryList)}).Ref(3);
    b.ListClass(3, kEntryList).Ref(4).I32(1).I32(1);
    b.ObjectArray(4, 1).Library(9, "Other, Version=1.0.0.0").Class(5, "PlayerData", kVariantEntryMembers, 9);
    // These values follow kVariantEntryMembers: playerID "p", charaNum 0, costTime 1, a null in
    // place of the worldTime string, hasBook false.
    b.Str(6, "p").I32(0).I32(1).Null().Bool(false);
    b.End();
    const auto decoded = nrbf::DecodeRankingListData(b.Bytes());
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    // A null worldTime reads as the empty string.
    ExpectVariantList<PlayerData>(decoded.value().list, {Entry("p", 0, 1, "", false)}, 1, 1);
}

TEST(DecodeVariant, BoxedValueInAnObjectMember) {
    StreamBuilder b;
    b.Header().Library();
    // Declaring time and hasBook as objects means the class record no longer tells their primitive
    // type. Each value is therefore preceded by its own type, Int32 for 77 and Boolean for true,
    // and the decoder has to unwrap it.
    b.Class(1, "SaveData",
            {Member::System("endings", kIntList), Member::System("charas", kStringList), Member::Obj("time"),
             Member::Obj("hasBook")})
        .Ref(3).Ref(4).Boxed(kInt32).I32(77).Boxed(kBoolean).Bool(true);
    b.ListClass(3, kIntList).Ref(5).I32(0).I32(0);
    b.ListClass(4, kStringList).Ref(6).I32(0).I32(0);
    b.IntArray(5, {}).StringArray(6, 0).End();
    const auto decoded = DecodeSave(b);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded.value().time, 77);
    EXPECT_TRUE(decoded.value().hasBook);
}

TEST(DecodeVariant, UntypedBoxedIntWithAnotherRootId) {
    StreamBuilder b;
    b.Header(4);
    // The record gives id 4, matching the root in the header, then the class name, a member count
    // of 1 and the member's name. It carries no member types, which is why the value that follows
    // must be boxed with its own type.
    b.U8(2).I32(4).Lps("System.Int32").I32(1).Lps("m_value");  // SystemClassWithMembers
    b.Boxed(kInt32).I32(-6).End();
    const auto decoded = nrbf::DecodeInt32(b.Bytes());
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded.value(), -6);
}

TEST(DecodeVariant, UnreferencedObjectsAreIgnored) {
    StreamBuilder b;
    b.Header().Library().Class(1, "IntListData", {Member::System("list", kIntList)}).Ref(3);
    b.Str(40, "left over");
    // Size 0 and version 8 over an array of four slots: the result is an empty list that still
    // keeps capacity 4. String 40 and array 41 are referred to by nothing and must not disturb
    // this.
    b.ListClass(3, kIntList).Ref(4).I32(0).I32(8);
    b.IntArray(4, {1, 2, 3, 4});  // slots past _size are not taken, whatever they hold
    b.IntArray(41, {5});
    b.End();
    const auto decoded = nrbf::DecodeIntListData(b.Bytes());
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ExpectVariantList<int32_t>(decoded.value().list, {}, 4, 8);
}

// A run of nulls can stand for a huge backing array in a few bytes; the list
// keeps that capacity without materialising the slots, and writes it back
// just as small.
TEST(DecodeVariant, HugeEmptyCapacityStaysCheap) {
    StreamBuilder b;
    b.Header().Library();
    b.Class(1, "SaveData", kVariantSaveDataMembers).Ref(3).Ref(4).I32(1).Bool(false);
    b.ListClass(3, kIntList).Ref(5).I32(0).I32(0);
    b.ListClass(4, kStringList).Ref(6).I32(1).I32(1);
    b.IntArray(5, {});
    // One string and 2147483646 nulls fill the declared length of 2147483647, the largest Int32.
    // Adding up slots one higher would overflow that type.
    b.StringArray(6, 2147483647).Str(7, "ro_m").NullsMany(2147483646);
    b.End();
    const auto decoded = DecodeSave(b);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ExpectVariantList<std::string>(decoded.value().charas, {"ro_m"}, 2147483647, 1);
    // Encoding and decoding once more shows that the huge capacity survives the writer too, not
    // just the reader.
    const auto again = nrbf::DecodeSaveData(nrbf::Encode(decoded.value()));
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(again.value(), decoded.value());
}

}  // namespace
