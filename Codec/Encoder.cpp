/*
 * Writes each kind of save file as a flat run of records into a byte vector of exactly the right
 * size. Produce runs a file writer over a CountingSink, allocates, then runs it again over a
 * WritingSink, so a writer must emit the same bytes both times. The file writers are put together
 * from small helpers, templates over the sink, that each emit one record or field. Object ids are
 * fixed by hand: the root is 1, the library (where there is one) 2, and higher ids are referenced
 * before the objects that carry them are written.
 */
#include "Codec/Encoder.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "Codec/NrbfFormat.h"
#include "Codec/Utf8.h"

// Every file is produced by running the same writer twice: once over a sink
// that only counts bytes, once over one that stores them into a vector of
// exactly that size. Sharing the writer keeps the two passes in step.

namespace nrbf {
namespace {

// Each method must add exactly what its WritingSink twin stores, because the total becomes the
// size of the output vector.
class CountingSink {
public:
    void Byte(uint8_t) { ++size_; }
    void Int32(int32_t) { size_ += 4; }
    void Bytes(std::string_view bytes) { size_ += bytes.size(); }
    void Zeros(std::size_t count) { size_ += count; }
    std::size_t Size() const { return size_; }

private:
    std::size_t size_ = 0;
};

// Writes through a bare cursor with no bounds check, so the vector must already have the counted
// size and must not be resized while the sink is in use.
class WritingSink {
public:
    explicit WritingSink(std::vector<uint8_t>& out) : at_(out.data()) {}
    void Byte(uint8_t value) { *at_++ = value; }
    void Int32(int32_t value) {
        // Shifting an unsigned copy gives little-endian bytes on any host: 298 becomes 2A 01 00 00
        // and -1 becomes FF FF FF FF.
        const auto bits = static_cast<uint32_t>(value);
        at_[0] = static_cast<uint8_t>(bits);
        at_[1] = static_cast<uint8_t>(bits >> 8);
        at_[2] = static_cast<uint8_t>(bits >> 16);
        at_[3] = static_cast<uint8_t>(bits >> 24);
        at_ += 4;
    }
    void Bytes(std::string_view bytes) {
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (bytes.empty()) return;
        std::memcpy(at_, bytes.data(), bytes.size());
        at_ += bytes.size();
    }
    // The vector starts zeroed, so zeros only move the cursor.
    void Zeros(std::size_t count) { at_ += count; }

private:
    uint8_t* at_;
};

template <class Sink>
void Record(Sink& sink, RecordType type) {
    sink.Byte(static_cast<uint8_t>(type));
}

template <class Sink>
void Type(Sink& sink, BinaryType type) {
    sink.Byte(static_cast<uint8_t>(type));
}

template <class Sink>
void Primitive(Sink& sink, PrimitiveType type) {
    sink.Byte(static_cast<uint8_t>(type));
}

template <class Sink>
void Boolean(Sink& sink, bool value) {
    sink.Byte(value ? 1 : 0);
}

// Byte length as 7-bit groups, least significant first, then the bytes.
template <class Sink>
void LengthPrefixedBytes(Sink& sink, std::string_view bytes) {
    auto length = static_cast<uint32_t>(bytes.size());
    // A set top bit says that another group follows. A length of 300 gives AC 02: 300 | 0x80 cut
    // to a byte is AC, then 300 >> 7 is 2. Lengths up to 127 skip the loop and take one byte.
    while (length >= 0x80) {
        sink.Byte(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    sink.Byte(static_cast<uint8_t>(length));
    sink.Bytes(bytes);
}

// Text from the game is checked for UTF-8; the format's fixed names are ASCII
// and go to LengthPrefixedBytes directly.
template <class Sink>
void LengthPrefixedString(Sink& sink, std::string_view text) {
    // The prefix counts bytes after the repair, so the repair comes before the length is taken. It
    // runs in both passes and must give the same text each time.
    if (IsValidUtf8(text)) {
        LengthPrefixedBytes(sink, text);
    } else {
        LengthPrefixedBytes(sink, RepairUtf8(text));
    }
}

template <class Sink>
void Header(Sink& sink) {
    Record(sink, RecordType::SerializationHeader);
    sink.Int32(1);   // RootId
    sink.Int32(-1);  // HeaderId
    sink.Int32(1);   // MajorVersion
    sink.Int32(0);   // MinorVersion
}

template <class Sink>
void GameLibrary(Sink& sink) {
    Record(sink, RecordType::BinaryLibrary);
    sink.Int32(kGameLibraryId);
    LengthPrefixedBytes(sink, kGameLibraryName);
}

template <class Sink>
void ClassInfo(Sink& sink, int32_t id, std::string_view name, std::initializer_list<std::string_view> members) {
    // The caller writes types and values next, in this same member order, since nothing later in
    // the record repeats the names.
    sink.Int32(id);
    LengthPrefixedBytes(sink, name);
    sink.Int32(static_cast<int32_t>(members.size()));
    for (const std::string_view member : members) LengthPrefixedBytes(sink, member);
}

template <class Sink>
void Reference(Sink& sink, int32_t id) {
    Record(sink, RecordType::MemberReference);
    sink.Int32(id);
}

template <class Sink>
void String(Sink& sink, int32_t id, std::string_view text) {
    Record(sink, RecordType::BinaryObjectString);
    sink.Int32(id);
    LengthPrefixedString(sink, text);
}

// Consecutive empty array slots share one null record.
template <class Sink>
void Nulls(Sink& sink, int64_t count) {
    // Capacity 4 with 1 item leaves 3 empty slots, written as one ObjectNullMultiple256 with count
    // 3. From 256 on the count no longer fits a byte and takes the Int32 form. A full array writes
    // nothing.
    if (count <= 0) return;
    if (count == 1) {
        Record(sink, RecordType::ObjectNull);
    } else if (count < 256) {
        Record(sink, RecordType::ObjectNullMultiple256);
        sink.Byte(static_cast<uint8_t>(count));
    } else {
        Record(sink, RecordType::ObjectNullMultiple);
        sink.Int32(static_cast<int32_t>(count));
    }
}

// The three fields every saved list is written with; `itemsType` and the
// additional info of _items are written by `itemsInfo`.
template <class Sink, class List, class ItemsInfo>
void ListObject(Sink& sink, int32_t id, std::string_view listType, BinaryType itemsType, ItemsInfo itemsInfo,
                int32_t itemsId, const List& list) {
    Record(sink, RecordType::SystemClassWithMembersAndTypes);
    ClassInfo(sink, id, listType, {"_items", "_size", "_version"});
    // All type bytes come first, then the additional info, then the values, each group in member
    // order; that is why itemsInfo runs after the three type bytes and not beside its own.
    Type(sink, itemsType);
    Type(sink, BinaryType::Primitive);
    Type(sink, BinaryType::Primitive);
    itemsInfo();
    Primitive(sink, PrimitiveType::Int32);
    Primitive(sink, PrimitiveType::Int32);
    // The list holds only a reference to its backing array, so the caller must also write an array
    // with the id itemsId.
    Reference(sink, itemsId);
    sink.Int32(list.Count());
    sink.Int32(list.Version());
}

template <class Sink>
void IntListObject(Sink& sink, int32_t id, int32_t itemsId, const TrackedList<int32_t>& list) {
    ListObject(sink, id, kIntListType, BinaryType::PrimitiveArray,
               [&] { Primitive(sink, PrimitiveType::Int32); }, itemsId, list);
}

template <class Sink>
void IntArray(Sink& sink, int32_t id, const TrackedList<int32_t>& list) {
    Record(sink, RecordType::ArraySinglePrimitive);
    sink.Int32(id);
    // The array is as long as the list's capacity, with unused slots as zeros: capacity 4 and 3
    // items give 12 bytes of values and 4 zero bytes. Count() must not exceed Capacity(), or the
    // size passed to Zeros would wrap to a huge number.
    sink.Int32(list.Capacity());
    Primitive(sink, PrimitiveType::Int32);
    for (const int32_t value : list) sink.Int32(value);
    sink.Zeros(4 * static_cast<std::size_t>(list.Capacity() - list.Count()));
}

template <class Sink>
void End(Sink& sink) {
    Record(sink, RecordType::MessageEnd);
}

// --- the files ---

template <class Sink>
void WriteBoxedInt(Sink& sink, int32_t value) {
    Header(sink);
    // System class records carry no library id, so this file needs no library record.
    Record(sink, RecordType::SystemClassWithMembersAndTypes);
    ClassInfo(sink, 1, kBoxedIntClass, {kBoxedIntMember});
    Type(sink, BinaryType::Primitive);
    Primitive(sink, PrimitiveType::Int32);
    sink.Int32(value);
    End(sink);
}

template <class Sink>
void WriteIntListData(Sink& sink, const IntListData& data) {
    Header(sink);
    // The library has to be declared before the first class record that names its id; the parser's
    // CheckLibrary refuses the stream otherwise.
    GameLibrary(sink);
    Record(sink, RecordType::ClassWithMembersAndTypes);
    ClassInfo(sink, 1, kIntListDataClass, {"list"});
    Type(sink, BinaryType::SystemClass);
    LengthPrefixedBytes(sink, kIntListType);
    sink.Int32(kGameLibraryId);
    Reference(sink, 3);
    IntListObject(sink, 3, 4, data.list);
    IntArray(sink, 4, data.list);
    End(sink);
}

template <class Sink>
void WriteSaveData(Sink& sink, const SaveData& data) {
    Header(sink);
    GameLibrary(sink);
    Record(sink, RecordType::ClassWithMembersAndTypes);
    ClassInfo(sink, 1, kSaveDataClass, {"endings", "charas", "time", "hasBook"});
    Type(sink, BinaryType::SystemClass);
    Type(sink, BinaryType::SystemClass);
    Type(sink, BinaryType::Primitive);
    Type(sink, BinaryType::Primitive);
    LengthPrefixedBytes(sink, kIntListType);
    LengthPrefixedBytes(sink, kStringListType);
    Primitive(sink, PrimitiveType::Int32);
    Primitive(sink, PrimitiveType::Boolean);
    sink.Int32(kGameLibraryId);
    Reference(sink, 3);
    Reference(sink, 4);
    sink.Int32(data.time);
    Boolean(sink, data.hasBook);

    // Ids 3 and 4 are the lists, 5 and 6 their arrays; the strings count up from 7.
    IntListObject(sink, 3, 5, data.endings);
    // A StringArray member has no additional info, hence the empty callback.
    ListObject(sink, 4, kStringListType, BinaryType::StringArray, [] {}, 6, data.charas);
    IntArray(sink, 5, data.endings);

    Record(sink, RecordType::ArraySingleString);
    sink.Int32(6);
    sink.Int32(data.charas.Capacity());
    int32_t nextId = 7;
    for (const std::string& chara : data.charas) String(sink, nextId++, chara);
    Nulls(sink, int64_t{data.charas.Capacity()} - data.charas.Count());
    End(sink);
}

template <class Sink>
void WriteEntryValues(Sink& sink, const PlayerData& entry, int32_t& nextId) {
    // Must follow the member order of the PlayerData class record, as values carry no names. Each
    // entry uses up two ids, one per string.
    String(sink, nextId++, entry.playerID);
    sink.Int32(entry.charaNum);
    sink.Int32(entry.costTime);
    String(sink, nextId++, entry.worldTime);
    Boolean(sink, entry.hasBook);
}

template <class Sink>
void WriteRankingListData(Sink& sink, const RankingListData& data) {
    const TrackedList<PlayerData>& list = data.list;
    Header(sink);
    GameLibrary(sink);
    Record(sink, RecordType::ClassWithMembersAndTypes);
    ClassInfo(sink, 1, kRankingListDataClass, {"list"});
    Type(sink, BinaryType::SystemClass);
    LengthPrefixedBytes(sink, kEntryListType);
    sink.Int32(kGameLibraryId);
    Reference(sink, 3);

    ListObject(sink, 3, kEntryListType, BinaryType::Class,
               [&] {
                   LengthPrefixedBytes(sink, kPlayerDataArrayClass);
                   sink.Int32(kGameLibraryId);
               },
               4, list);

    // The entries are referenced from the array and follow it in list order.
    Record(sink, RecordType::BinaryArray);
    sink.Int32(4);
    sink.Byte(static_cast<uint8_t>(BinaryArrayType::Single));
    sink.Int32(1);  // rank
    sink.Int32(list.Capacity());
    Type(sink, BinaryType::Class);
    LengthPrefixedBytes(sink, kPlayerDataClass);
    sink.Int32(kGameLibraryId);
    constexpr int32_t kFirstEntryId = 5;
    for (int32_t i = 0; i < list.Count(); ++i) Reference(sink, kFirstEntryId + i);
    Nulls(sink, int64_t{list.Capacity()} - list.Count());

    // Entries take a block of ids and their strings the ids after it: with 3 entries, the entries
    // are 5 to 7, the first one's strings 8 and 9, the next one's 10 and 11.
    int32_t nextId = kFirstEntryId + list.Count();
    int32_t entryId = kFirstEntryId;
    for (const PlayerData& entry : list) {
        // Only the first entry spells out member names and types, so its record has to precede the
        // others, which point back to it by id. An empty list writes no PlayerData class record at
        // all.
        if (entryId == kFirstEntryId) {
            Record(sink, RecordType::ClassWithMembersAndTypes);
            ClassInfo(sink, kFirstEntryId, kPlayerDataClass, {"playerID", "charaNum", "costTime", "worldTime", "hasBook"});
            Type(sink, BinaryType::String);
            Type(sink, BinaryType::Primitive);
            Type(sink, BinaryType::Primitive);
            Type(sink, BinaryType::String);
            Type(sink, BinaryType::Primitive);
            Primitive(sink, PrimitiveType::Int32);
            Primitive(sink, PrimitiveType::Int32);
            Primitive(sink, PrimitiveType::Boolean);
            sink.Int32(kGameLibraryId);
        } else {
            // Later entries reuse the first one's class record.
            Record(sink, RecordType::ClassWithId);
            sink.Int32(entryId);
            sink.Int32(kFirstEntryId);
        }
        WriteEntryValues(sink, entry, nextId);
        ++entryId;
    }
    End(sink);
}

template <class Writer>
std::vector<uint8_t> Produce(Writer write) {
    CountingSink counter;
    write(counter);
    // This constructor fills the vector with zeros, which WritingSink::Zeros depends on.
    std::vector<uint8_t> out(counter.Size());
    WritingSink writer(out);
    write(writer);
    return out;
}

}  // namespace

std::vector<uint8_t> EncodeInt32(int32_t value) {
    return Produce([&](auto& sink) { WriteBoxedInt(sink, value); });
}

std::vector<uint8_t> Encode(const IntListData& data) {
    return Produce([&](auto& sink) { WriteIntListData(sink, data); });
}

std::vector<uint8_t> Encode(const SaveData& data) {
    return Produce([&](auto& sink) { WriteSaveData(sink, data); });
}

std::vector<uint8_t> Encode(const RankingListData& data) {
    return Produce([&](auto& sink) { WriteRankingListData(sink, data); });
}

}  // namespace nrbf
