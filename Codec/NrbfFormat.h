/*
 * Holds the numbers and names that appear byte for byte in a save file, so that writing and
 * reading use the same ones. The enumerators are the type bytes of the stream: a value changed
 * here changes the files and stops existing ones from being read.
 */
#pragma once
// Record types, enumerations and fixed names of the save files' binary
// object format (MS-NRBF), shared by the encoder and the decoder.

#include <cstdint>
#include <string_view>

namespace nrbf {

// Each record starts with one of these bytes. Which of them define an object is listed in the
// parser's DefinesObject, so a new enumerator has to be considered there too.
enum class RecordType : uint8_t {
    SerializationHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Kind of a class member or array element. Primitive, SystemClass, Class and PrimitiveArray are
// followed by additional info in the stream; the others stand alone.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The number 4 is not used, so a range check alone does not prove a byte valid.
enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// The game's records live in the game library, always LibraryId 2 in our files.
inline constexpr int32_t kGameLibraryId = 2;
inline constexpr std::string_view kGameLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

inline constexpr std::string_view kIntListType =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kStringListType =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kEntryListType =
    "System.Collections.Generic.List`1[[PlayerData, Assembly-CSharp, Version=0.0.0.0, "
    "Culture=neutral, PublicKeyToken=null]]";

inline constexpr std::string_view kBoxedIntClass = "System.Int32";
inline constexpr std::string_view kBoxedIntMember = "m_value";

inline constexpr std::string_view kIntListDataClass = "IntListData";
inline constexpr std::string_view kSaveDataClass = "SaveData";
inline constexpr std::string_view kRankingListDataClass = "RankingListData";
inline constexpr std::string_view kPlayerDataClass = "PlayerData";
inline constexpr std::string_view kPlayerDataArrayClass = "PlayerData[]";

// Guards the hand-split literals against a lost or doubled character. All three lengths are below
// 128 and so take a one-byte length prefix.
static_assert(kIntListType.size() == 126 && kStringListType.size() == 127 && kEntryListType.size() == 119);

}  // namespace nrbf
