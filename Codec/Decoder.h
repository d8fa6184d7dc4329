#pragma once
// Decoder: reads the value back out of one save file.
//
// Any MS-NRBF stream that holds the right value is accepted, not only the
// exact bytes the encoder writes: records in any order the format allows,
// references forward and back, object ids in any order (any non-zero value,
// each used once), all three null forms, members matched by name in any
// order, strings and entries written in place or by reference, the list
// backing arrays as ArraySinglePrimitive, ArraySingleString, ArraySingleObject
// or a one-dimensional BinaryArray, and boxed values (MemberPrimitiveTyped)
// where a member is typed Object.
//
// What is refused, with a message saying where and why: anything malformed
// (a truncated stream, bytes after MessageEnd, unknown record types, lengths
// or counts beyond what is left, negative lengths, invalid UTF-8), a root of
// another kind, a class whose member names differ from the record's (missing
// or extra members), a reference that does not resolve or names an object of
// the wrong kind, a list whose _size is negative or exceeds its backing
// array, and a list slot inside _size that is null.
//
// A root that is null (no object carries the header's root id) is an error
// for every kind: the game has no use for a missing record, and treating it
// as one would only move the failure to the first place the record is read.
// A null string member of a record (PlayerData.worldTime, say) reads as the
// empty string.
//
// Memory use stays proportional to the input: nothing is reserved before its
// bytes are known to be there, and a stream whose shared references would
// expand to much more text than it holds is refused.

#include <cstdint>
#include <span>
#include <variant>

#include "Codec/Result.h"
#include "Codec/SaveRecords.h"

namespace nrbf {

/// "savedTimesEnd": a boxed System.Int32.
Result<int32_t> DecodeInt32(std::span<const uint8_t> bytes);

/// "savedEndings", "settingsData": an IntListData.
Result<IntListData> DecodeIntListData(std::span<const uint8_t> bytes);

/// "savedata": a SaveData.
Result<SaveData> DecodeSaveData(std::span<const uint8_t> bytes);

/// "rankingListData": a RankingListData.
Result<RankingListData> DecodeRankingListData(std::span<const uint8_t> bytes);

/// Whatever value a save file holds, told apart by its root class.
using SavedValue = std::variant<int32_t, IntListData, SaveData, RankingListData>;

/// Decodes a file of any of the four kinds.
Result<SavedValue> DecodeAny(std::span<const uint8_t> bytes);

}  // namespace nrbf
