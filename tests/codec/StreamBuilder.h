/*
 * Appends bytes to one growing buffer: the record writers put down a type byte and then use the
 * raw writers for ids, counts and text. The writers return the builder, so a stream is written as
 * one chain and fetched with Bytes(). Ids, lengths and the order of records are not checked, which
 * lets a test write a broken stream as easily as a good one. Class and most array writers put down
 * only the layout, and the caller must append the values in the order of the members or slots.
 */
#pragma once
// StreamBuilder: writes MS-NRBF records one by one, for tests that spell out
// a file's expected record sequence or hand-build streams the encoder never
// writes (members reordered, other ids, other array and null forms).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace codec_test {

// These numbers go into the stream as they are, so they are fixed by the format and cannot be
// reordered.
enum : uint8_t {
    kPrimitive = 0, kString = 1, kObject = 2, kSystemClass = 3, kClass = 4, kObjectArray = 5,
    kStringArray = 6, kPrimitiveArray = 7,
};
// A separate numbering from the one above: 1 is kString as a member type but kBoolean as a
// primitive type. The field it is written to decides which is meant.
enum : uint8_t { kBoolean = 1, kInt32 = 8, kInt64 = 9 };

inline constexpr std::string_view kLibraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// ListClass compares its argument with these names by content to pick the type of _items.
inline constexpr std::string_view kIntList =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kStringList =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kEntryList =
    "System.Collections.Generic.List`1[[PlayerData, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";

/// One member of a class record: its name, BinaryTypeEnum and additional info.
struct Member {
    std::string name;
    uint8_t type = kPrimitive;
    uint8_t primitive = kInt32;  // Primitive, PrimitiveArray
    std::string className;       // SystemClass, Class
    // The default matches the default id of Library(), so the two fit together unless a test
    // chooses other ids.
    int32_t library = 2;         // Class

    static Member Int32(std::string name) { return {std::move(name), kPrimitive, kInt32, {}, 2}; }
    static Member Bool(std::string name) { return {std::move(name), kPrimitive, kBoolean, {}, 2}; }
    static Member Str(std::string name) { return {std::move(name), kString, 0, {}, 2}; }
    static Member Obj(std::string name) { return {std::move(name), kObject, 0, {}, 2}; }
    // A system class is given by name alone; the 2 is a filler, since the library id is written
    // for kClass members only.
    static Member System(std::string name, std::string_view cls) {
        return {std::move(name), kSystemClass, 0, std::string(cls), 2};
    }
    static Member Cls(std::string name, std::string_view cls, int32_t library = 2) {
        return {std::move(name), kClass, 0, std::string(cls), library};
    }
    static Member IntArray(std::string name) { return {std::move(name), kPrimitiveArray, kInt32, {}, 2}; }
    static Member StrArray(std::string name) { return {std::move(name), kStringArray, 0, {}, 2}; }
};

class StreamBuilder {
public:
    // --- raw values ---
    StreamBuilder& U8(uint8_t value) { bytes_.push_back(value); return *this; }
    StreamBuilder& I32(int32_t value) {
        // The low byte goes first. The cast to unsigned makes the shifts work on the plain bit
        // pattern: 300 gives 2C 01 00 00 and -1 gives four FF bytes.
        const auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(bits >> shift));
        return *this;
    }
    StreamBuilder& Bool(bool value) { return U8(value ? 1 : 0); }
    StreamBuilder& Raw(const std::vector<uint8_t>& raw) { bytes_.insert(bytes_.end(), raw.begin(), raw.end()); return *this; }
    StreamBuilder& Lps(std::string_view text) {
        // The length counts bytes, not characters, and is written seven bits at a time, low bits
        // first, with the top bit set while more follow. 127 takes one byte, 300 becomes AC 02,
        // and an empty text is a single 0.
        auto length = static_cast<uint32_t>(text.size());
        while (length >= 0x80) { U8(static_cast<uint8_t>(length | 0x80)); length >>= 7; }
        U8(static_cast<uint8_t>(length));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }

    // --- records ---
    StreamBuilder& Header(int32_t rootId = 1, int32_t major = 1, int32_t minor = 0) {
        // The root id must be the id of the object that is the file's value. The -1 fills the
        // header id field.
        return U8(0).I32(rootId).I32(-1).I32(major).I32(minor);
    }
    StreamBuilder& Library(int32_t id = 2, std::string_view name = kLibraryName) { return U8(12).I32(id).Lps(name); }
    StreamBuilder& Ref(int32_t id) { return U8(9).I32(id); }
    StreamBuilder& Null() { return U8(10); }
    // One record stands for a run of empty slots: an array of length 8 with five values can end
    // with Nulls256(3). The count is a single byte, so longer runs need NullsMany.
    StreamBuilder& Nulls256(uint8_t count) { return U8(13).U8(count); }
    StreamBuilder& NullsMany(int32_t count) { return U8(14).I32(count); }
    StreamBuilder& Str(int32_t id, std::string_view text) { return U8(6).I32(id).Lps(text); }
    StreamBuilder& Boxed(uint8_t primitive) { return U8(8).U8(primitive); }  // then the value
    StreamBuilder& End() { return U8(11); }
    // Takes its layout from the class record whose id is metadataId, so that record must come
    // earlier and only the values follow.
    StreamBuilder& ClassWithId(int32_t id, int32_t metadataId) { return U8(1).I32(id).I32(metadataId); }

    /// ClassWithMembersAndTypes (library given) or SystemClassWithMembersAndTypes
    /// (library < 0); the member values follow.
    StreamBuilder& Class(int32_t id, std::string_view name, const std::vector<Member>& members, int32_t library = 2) {
        U8(library < 0 ? 4 : 5).I32(id).Lps(name).I32(static_cast<int32_t>(members.size()));
        // The format groups by column, not by member: first the names, then the types, then the
        // extra info. Merging the three loops would change the stream.
        for (const Member& m : members) Lps(m.name);
        for (const Member& m : members) U8(m.type);
        for (const Member& m : members) {
            // Strings, plain objects and arrays of either have no extra info, so nothing is
            // written for them.
            if (m.type == kPrimitive || m.type == kPrimitiveArray) U8(m.primitive);
            if (m.type == kSystemClass) Lps(m.className);
            if (m.type == kClass) Lps(m.className).I32(m.library);
        }
        if (library >= 0) I32(library);
        return *this;
    }
    StreamBuilder& SystemClass(int32_t id, std::string_view name, const std::vector<Member>& members) {
        return Class(id, name, members, -1);
    }

    /// The three fields of a saved list; the values (_items reference, _size,
    /// _version) follow.
    StreamBuilder& ListClass(int32_t id, std::string_view listType) {
        // Any name other than the two known ones is treated as a list of PlayerData. Its array
        // member refers to library 2, so such a stream also needs a Library record with that id.
        Member items = listType == kIntList      ? Member::IntArray("_items")
                       : listType == kStringList ? Member::StrArray("_items")
                                                 : Member::Cls("_items", "PlayerData[]");
        return SystemClass(id, listType, {items, Member::Int32("_size"), Member::Int32("_version")});
    }

    StreamBuilder& IntArray(int32_t id, const std::vector<int32_t>& values) {
        // The numbers follow the head directly, without a record for each element.
        U8(15).I32(id).I32(static_cast<int32_t>(values.size())).U8(kInt32);
        for (const int32_t v : values) I32(v);
        return *this;
    }
    // Only the head is written; the caller must follow it with records that fill exactly length
    // slots.
    StreamBuilder& StringArray(int32_t id, int32_t length) { return U8(17).I32(id).I32(length); }
    StreamBuilder& ObjectArray(int32_t id, int32_t length) { return U8(16).I32(id).I32(length); }
    /// A single-dimension BinaryArray; `element` gives the element type (the
    /// member name is unused).
    StreamBuilder& BinaryArray(int32_t id, int32_t length, const Member& element) {
        // The 0 marks a single-dimension array and the 1 its rank, so one length follows. The
        // element type and its extra info then take the same form as for a class member.
        U8(7).I32(id).U8(0).I32(1).I32(length).U8(element.type);
        if (element.type == kPrimitive || element.type == kPrimitiveArray) U8(element.primitive);
        if (element.type == kSystemClass) Lps(element.className);
        if (element.type == kClass) Lps(element.className).I32(element.library);
        return *this;
    }

    // Refers to the builder's own buffer, so it changes with later writes and ends with the
    // builder.
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    // Called between two records, it gives the offset at which the next one will start.
    std::size_t Size() const { return bytes_.size(); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace codec_test
