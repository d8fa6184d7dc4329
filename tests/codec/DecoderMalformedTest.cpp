// Streams the decoder must refuse, each with a message saying why.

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

// Selects the decoder function a case is run through. Any stands for DecodeAny, which is not told
// which kind of value to expect.
enum class Kind { Counter, IntList, Save, Ranking, Any };

// `bytes` is a function, so a stream is built when its test runs and not when the table is.
// `reason` needs to be only a fragment of the message, which lets the rest of the wording change.
struct MalformedCase {
    std::string name;
    Kind kind;
    std::function<std::vector<uint8_t>()> bytes;
    std::string reason;  // part of the expected message
};

// An empty result means the stream decoded, so a decoder that failed with an empty message would
// look like a success here. Each case has its own braces because the result types differ from
// decoder to decoder.
std::string DecodeError(Kind kind, const std::vector<uint8_t>& bytes) {
    switch (kind) {
        case Kind::Counter: { auto r = nrbf::DecodeInt32(bytes); return r.ok() ? "" : r.error(); }
        case Kind::IntList: { auto r = nrbf::DecodeIntListData(bytes); return r.ok() ? "" : r.error(); }
        case Kind::Save: { auto r = nrbf::DecodeSaveData(bytes); return r.ok() ? "" : r.error(); }
        case Kind::Ranking: { auto r = nrbf::DecodeRankingListData(bytes); return r.ok() ? "" : r.error(); }
        case Kind::Any: { auto r = nrbf::DecodeAny(bytes); return r.ok() ? "" : r.error(); }
    }
    // Reached only for a value outside the enumerators, since each case above returns.
    return "";
}

// An IntListData stream up to its list object; `list` writes the rest.
std::vector<uint8_t> IntListStream(const std::function<void(StreamBuilder&)>& list) {
    // The root has id 1 and its one member refers to object 3, so the callback has to write an
    // object with id 3 for the stream to be complete. End() is added here, and a callback that
    // leaves a record unfinished has the end record read as part of it.
    StreamBuilder b;
    b.Header().Library().Class(1, "IntListData", {Member::System("list", kIntList)}).Ref(3);
    list(b);
    return b.End().Bytes();
}

// A good IntListData list object: id 3, array id 4 with `slots` slots.
void GoodList(StreamBuilder& b, int32_t size = 1, std::vector<int32_t> slots = {5, 0, 0, 0}) {
    // The defaults give a backing array of 4 slots with 1 in use, so any size from 0 to 4 is
    // consistent. SizeBeyondCapacity passes 5 and NegativeSize passes -1 to step just outside that
    // range.
    b.ListClass(3, kIntList).Ref(4).I32(size).I32(1).IntArray(4, slots);
}

// A SaveData stream whose charas array (id 6) is written by `charas`.
std::vector<uint8_t> SaveStream(int32_t charaSize, const std::function<void(StreamBuilder&)>& charas) {
    // Ids 1 and 3 to 5 are taken by the root, the two lists and the empty endings array. The
    // charas list refers to id 6 before it exists, and the callback writes it last, so a fault in
    // the callback comes after an otherwise complete stream.
    StreamBuilder b;
    b.Header().Library();
    b.Class(1, "SaveData",
            {Member::System("endings", kIntList), Member::System("charas", kStringList), Member::Int32("time"),
             Member::Bool("hasBook")})
        .Ref(3).Ref(4).I32(9999).Bool(false);
    b.ListClass(3, kIntList).Ref(5).I32(0).I32(0);
    b.ListClass(4, kStringList).Ref(6).I32(charaSize).I32(1);
    b.IntArray(5, {});
    charas(b);
    return b.End().Bytes();
}

// The end record is a single byte at the end of an encoded stream, so dropping one byte removes
// exactly that record. The argument must not be empty, because pop_back() needs an element.
std::vector<uint8_t> WithoutLastByte(std::vector<uint8_t> bytes) {
    bytes.pop_back();
    return bytes;
}

std::vector<uint8_t> Appended(std::vector<uint8_t> bytes, uint8_t extra) {
    bytes.push_back(extra);
    return bytes;
}

// The values in SharedEntryRanking are written in this order, as the stream gives them without
// names.
const std::vector<Member> kMalformedEntryMembers = {Member::Str("playerID"), Member::Int32("charaNum"),
                                           Member::Int32("costTime"), Member::Str("worldTime"),
                                           Member::Bool("hasBook")};

// A ranking whose one list holds `count` references to entry 10, whose name
// is a `nameLength`-byte string: a small stream that would expand hugely.
std::vector<uint8_t> SharedEntryRanking(int32_t count, std::size_t nameLength) {
    StreamBuilder b;
    b.Header().Library().Class(1, "RankingListData", {Member::System("list", kEntryList)}).Ref(3);
    // `count` serves as both the size and the version, and the array below has exactly as many
    // slots, so the list itself is consistent.
    b.ListClass(3, kEntryList).Ref(4).I32(count).I32(count);
    b.ObjectArray(4, count);
    for (int32_t i = 0; i < count; ++i) b.Ref(10);
    // The name is written once as string 11 and referred to again as worldTime, so each use of the
    // entry counts it twice. With 3000 references and 5000 bytes, about 20 KB of stream would grow
    // to 3000 * 2 * 5000 = 30,000,000 bytes of text.
    b.Class(10, "PlayerData", kMalformedEntryMembers).Str(11, std::string(nameLength, 'n')).I32(0).I32(0).Ref(11).Bool(false);
    return b.End().Bytes();
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const std::vector<MalformedCase>& MalformedCases() {
    static const std::vector<MalformedCase> cases = {
        // --- the stream as a whole ---
        {"Empty", Kind::Any, [] { return std::vector<uint8_t>{}; }, "stream ends"},
        {"NoHeader", Kind::Any, [] { return std::vector<uint8_t>{0x05, 0, 0, 0, 0}; }, "serialization header"},
        {"OtherVersion", Kind::Counter, [] { StreamBuilder b; return b.Header(1, 2, 0).End().Bytes(); }, "version 2.0"},
        {"NoMessageEnd", Kind::Counter, [] { return WithoutLastByte(nrbf::EncodeInt32(3)); }, "stream ends"},
        {"BytesAfterMessageEnd", Kind::Counter, [] { return Appended(nrbf::EncodeInt32(3), 0); }, "follow MessageEnd"},
        {"UnknownRecordType", Kind::IntList, [] { return IntListStream([](StreamBuilder& b) { b.U8(99); }); },
         "record type 99"},
        {"NullAtTopLevel", Kind::IntList, [] { return IntListStream([](StreamBuilder& b) { b.Nulls256(2); GoodList(b); }); },
         "cannot stand outside"},
        {"HeaderInsideAnArray", Kind::Save, [] { return SaveStream(0, [](StreamBuilder& b) { b.StringArray(6, 1).Header(); }); },
         "cannot stand inside"},
        {"MessageEndInsideAnArray", Kind::Save, [] { return SaveStream(0, [](StreamBuilder& b) { b.StringArray(6, 2).Null(); }); },
         "cannot stand inside"},

        // --- lengths and counts ---
        {"StringLongerThanTheStream", Kind::Save,
         [] { return SaveStream(1, [](StreamBuilder& b) { b.StringArray(6, 1).U8(6).I32(7).U8(100).U8('a'); }); },
         "larger than what is left"},
        {"SixByteLengthPrefix", Kind::Save,
         [] { return SaveStream(1, [](StreamBuilder& b) { b.StringArray(6, 1).U8(6).I32(7).Raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}); }); },
         "longer than 5 bytes"},
        {"LengthPrefixBeyond31Bits", Kind::Save,
         [] { return SaveStream(1, [](StreamBuilder& b) { b.StringArray(6, 1).U8(6).I32(7).Raw({0xff, 0xff, 0xff, 0xff, 0x0f}); }); },
         "31 bits"},
        {"NegativeArrayLength", Kind::IntList,
         [] { return IntListStream([](StreamBuilder& b) { b.ListClass(3, kIntList).Ref(4).I32(0).I32(0).U8(15).I32(4).I32(-1).U8(8); }); },
         "negative"},
        {"ArrayLongerThanTheStream", Kind::IntList,
         [] { return IntListStream([](StreamBuilder& b) { b.ListClass(3, kIntList).Ref(4).I32(0).I32(0).U8(15).I32(4).I32(0x7fffffff).U8(8); }); },
         "larger than what is left"},
        {"HugeMemberCount", Kind::IntList,
         [] { return IntListStream([](StreamBuilder& b) { b.U8(4).I32(3).Lps(kIntList).I32(0x7ffffff0); }); },
         "member count"},
        {"NullsOverrunTheArray", Kind::Save,
         [] { return SaveStream(1, [](StreamBuilder& b) { b.StringArray(6, 4).Str(7, "ro_m").Nulls256(4); }); },
         "overrun"},
        {"NegativeNullCount", Kind::Save,
         [] { return SaveStream(0, [](StreamBuilder& b) { b.StringArray(6, 4).NullsMany(-3); }); },
         "negative"},

        // --- record contents ---
        {"NullRunAsAMember", Kind::IntList,
         [] { StreamBuilder b; b.Header().Library().Class(1, "IntListData", {Member::System("list", kIntList)}).Nulls256(1);
              // The run covers exactly one null, which would fill the one member by count. It is
              // refused all the same, because a run belongs in an array; a single null record is
              // what a member may hold, as ListIsNull does.
              return b.End().Bytes(); },
         "only stand inside an array"},
        {"UnknownMemberType", Kind::IntList,
         [] { StreamBuilder b; b.Header().Library().Class(1, "IntListData", {Member{"list", 9, 0, {}, 2}}); return b.End().Bytes(); },
         "member type 9"},
        {"UnknownPrimitiveType", Kind::Counter,
         [] { StreamBuilder b; b.Header().SystemClass(1, "System.Int32", {Member{"m_value", kPrimitive, 4, {}, 2}}).I32(0);
              return b.End().Bytes(); },
         "primitive type 4"},
        {"UndeclaredLibrary", Kind::IntList,
         [] { StreamBuilder b; b.Header().Library().Class(1, "IntListData", {Member::System("list", kIntList)}, 7).Ref(3);
              // The list is complete, so the only thing wrong is that the class names library 7
              // while the stream declares just the default one. That default is 2, which is why
              // the next case gets "declared twice" by declaring 2 again.
              GoodList(b); return b.End().Bytes(); },
         "library 7"},
        {"LibraryDeclaredTwice", Kind::IntList,
         [] { return IntListStream([](StreamBuilder& b) { b.Library(2); GoodList(b); }); }, "declared twice"},
        {"MemberNamedTwice", Kind::Counter,
         [] { StreamBuilder b; b.Header().SystemClass(1, "System.Int32", {Member::Int32("m_value"), Member::Int32("m_value")}).I32(1).I32(2);
              // Both members get a value, so the record has the right length and only the repeated
              // name can be at fault.
              return b.End().Bytes(); },
         "twice"},
        {"UnknownMetadataId", Kind::IntList,
         [] { return IntListStream([](StreamBuilder& b) { b.ClassWithId(3, 88); }); }, "metadata id 88"},
        {"ObjectIdZero", Kind::IntList,
         [] { return IntListStream([](StreamBuilder& b) { GoodList(b); b.Str(0, "x"); }); }, "object id 0"},
        {"DuplicateObjectId", Kind::IntList,
         [] { return IntListStream([](StreamBuilder& b) { GoodList(b); b.Str(4, "x"); }); }, "used twice"},
        {"TwoDimensionalArray", Kind::IntList,
         [] { return IntListStream([](StreamBuilder& b) {
                  // Written byte by byte as a general array record of rank 2 with lengths 1 and 1.
                  // It holds 1 * 1 = 1 element, as a plain array could, so it is the rank that is
                  // refused and not the amount of data.
                  b.ListClass(3, kIntList).Ref(4).I32(0).I32(0).U8(7).I32(4).U8(2).I32(2).I32(1).I32(1).U8(0).U8(8).I32(0); }); },
         "one-dimensional"},
        {"InvalidUtf8", Kind::Save,
         [] { return SaveStream(1, [](StreamBuilder& b) { b.StringArray(6, 1).Str(7, "ro\xff"); }); }, "UTF-8"},
        {"OverlongUtf8", Kind::Save,
         [] { return SaveStream(1, [](StreamBuilder& b) { b.StringArray(6, 1).Str(7, "\xc0\x80"); }); }, "UTF-8"},
        {"SurrogateInUtf8", Kind::Save,
         [] { return SaveStream(1, [](StreamBuilder& b) { b.StringArray(6, 1).Str(7, "\xed\xa0\x80"); }); }, "UTF-8"},

        // --- the root ---
        {"RootNotInTheStream", Kind::Counter,
         [] { StreamBuilder b; b.Header(9).SystemClass(1, "System.Int32", {Member::Int32("m_value")}).I32(3); return b.End().Bytes(); },
         "root object 9"},
        {"RootIsAString", Kind::Counter, [] { StreamBuilder b; return b.Header().Str(1, "3").End().Bytes(); }, "root is a string"},
        {"RootOfAnotherClass", Kind::Save, [] { return nrbf::Encode(IntListData(Added<int32_t>({1}))); }, "\"IntListData\""},
        {"RootOfNoSaveKind", Kind::Any,
         [] { StreamBuilder b; b.Header().SystemClass(1, "System.Int64", {Member{"m_value", kPrimitive, kInt64, {}, 2}}).I32(0).I32(0);
              // The two Int32 zeros together fill the eight bytes of the one Int64 member. The
              // stream is therefore well formed, and it is the root's class that DecodeAny cannot
              // match.
              return b.End().Bytes(); },
         "not a save record"},

        // --- member layouts ---
        {"BoxedIntMemberMisnamed", Kind::Counter,
         [] { StreamBuilder b; b.Header().SystemClass(1, "System.Int32", {Member::Int32("value")}).I32(3); return b.End().Bytes(); },
         "expected (m_value)"},
        {"MissingMember", Kind::Save,
         [] { StreamBuilder b; b.Header().Library();
              // Both lists are null as well, yet the expected message is about the members. The
              // layout therefore has to be compared before the references are followed.
              b.Class(1, "SaveData", {Member::System("endings", kIntList), Member::System("charas", kStringList), Member::Int32("time")})
                  .Null().Null().I32(0);
              return b.End().Bytes(); },
         "expected (endings, charas, time, hasBook)"},
        {"ExtraMember", Kind::IntList,
         [] { StreamBuilder b; b.Header().Library().Class(1, "IntListData", {Member::System("list", kIntList), Member::Int32("more")}).Ref(3).I32(1);
              // The extra member has its value and the list is good, so the layout is the only
              // fault. A surplus member is refused and not skipped.
              GoodList(b); return b.End().Bytes(); },
         "expected (list)"},
        {"TimeIsABoolean", Kind::Save,
         [] { StreamBuilder b; b.Header().Library();
              // `time` has the right name and position and differs only in type, so a comparison
              // of names alone would let it through. The value is written as a Boolean to match
              // the declaration, which keeps the records after it aligned.
              b.Class(1, "SaveData", {Member::System("endings", kIntList), Member::System("charas", kStringList),
                                      Member::Bool("time"), Member::Bool("hasBook")}).Ref(3).Ref(4).Bool(true).Bool(false);
              // Both lists are complete and empty, leaving the type of `time` as the only thing to
              // refuse.
              b.ListClass(3, kIntList).Ref(5).I32(0).I32(0).ListClass(4, kStringList).Ref(6).I32(0).I32(0).IntArray(5, {}).StringArray(6, 0);
              return b.End().Bytes(); },
         "SaveData.time is not an Int32"},

        // --- references ---
        {"ListIsNull", Kind::IntList, [] { StreamBuilder b; b.Header().Library().Class(1, "IntListData", {Member::System("list", kIntList)}).Null();
                                             // A null is a legal record for a member, so the
                                             // stream parses to its end, and the refusal comes
                                             // when the list is looked up.
                                             return b.End().Bytes(); },
         "IntListData.list is null"},
        {"ListIsAPrimitive", Kind::IntList,
         [] { StreamBuilder b; b.Header().Library().Class(1, "IntListData", {Member::Obj("list")}).Boxed(kInt32).I32(3); return b.End().Bytes(); },
         "primitive where an object belongs"},
        {"ReferenceToNothing", Kind::IntList,
         [] { return IntListStream([](StreamBuilder& b) { b.ListClass(3, kIntList).Ref(12).I32(0).I32(0); }); },
         "refers to object 12, which is not in the stream"},
        {"ItemsIsAString", Kind::IntList,
         [] { return IntListStream([](StreamBuilder& b) { b.ListClass(3, kIntList).Ref(4).I32(0).I32(0).Str(4, "x"); }); },
         "not an Int32 array"},
        {"ItemsIsTheListItself", Kind::IntList,
         [] { return IntListStream([](StreamBuilder& b) { b.ListClass(3, kIntList).Ref(3).I32(0).I32(0); }); },
         "IntListData.list._items refers to a \""},
        {"ListOfTheWrongType", Kind::IntList,
         [] { return IntListStream([](StreamBuilder& b) { b.ListClass(3, kStringList).Ref(4).I32(0).I32(0).StringArray(4, 0); }); },
         "not a \"System.Collections.Generic.List`1[[System.Int32"},
        {"CharaIsAnArray", Kind::Save,
         [] { return SaveStream(1, [](StreamBuilder& b) { b.StringArray(6, 1).Ref(6); }); },
         "SaveData.charas._items[0] refers to an object array, not a string"},
        {"EntryIsAString", Kind::Ranking,
         [] { StreamBuilder b; b.Header().Library().Class(1, "RankingListData", {Member::System("list", kEntryList)}).Ref(3);
              // An object array may hold a string, so the records are valid. The fault shows only
              // when slot 0 is read as an entry.
              b.ListClass(3, kEntryList).Ref(4).I32(1).I32(1).ObjectArray(4, 1).Str(5, "entry");
              return b.End().Bytes(); },
         "not a \"PlayerData\""},
        {"SharedDataExpandsTooFar", Kind::Ranking, [] { return SharedEntryRanking(3000, 5000); }, "expands"},

        // --- list fields ---
        {"SizeBeyondCapacity", Kind::IntList, [] { return IntListStream([](StreamBuilder& b) { GoodList(b, 5); }); },
         "_size 5 is larger than its backing array (4 slots)"},
        {"NegativeSize", Kind::IntList, [] { return IntListStream([](StreamBuilder& b) { GoodList(b, -1); }); },
         "_size is negative"},
        {"NullInsideTheSize", Kind::Save,
         [] { return SaveStream(2, [](StreamBuilder& b) { b.StringArray(6, 4).Str(7, "ro_m").Nulls256(3); }); },
         "SaveData.charas._items[1] is null"},
    };
    return cases;
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it, the
// parameter would appear as a dump of its bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class DecodeMalformed : public testing::TestWithParam<MalformedCase> {};

// Refusal alone is not enough: the message must contain the case's reason, so a stream turned down
// for some other fault fails the test.
TEST_P(DecodeMalformed, IsRefusedWithItsReason) {
    const MalformedCase& c = GetParam();
    const std::string error = DecodeError(c.kind, c.bytes());
    // Stops here on success, because searching an empty message for the reason would only report a
    // second, less clear failure.
    ASSERT_FALSE(error.empty()) << "decoded although malformed";
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Streams, DecodeMalformed, testing::ValuesIn(MalformedCases()),
                         [](const auto& info) { return info.param.name; });

// The same shared entry a few times is fine: only runaway expansion is refused.
TEST(DecodeShared, ModestSharingStillDecodes) {
    // Here the text grows to only 3 * 2 * 50 = 300 bytes, against 30,000,000 in
    // SharedDataExpandsTooFar.
    const auto decoded = nrbf::DecodeRankingListData(SharedEntryRanking(3, 50));
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded.value().list.Count(), 3);
    // Looks at the last of the three entries, which would have lost its name if an earlier use had
    // moved the shared string out.
    EXPECT_EQ(decoded.value().list[2].playerID, std::string(50, 'n'));
}

}  // namespace
