#pragma once
// Encoder: the bytes of one save file (MS-NRBF binary object stream).
//
// Each function writes the complete record sequence of its file, with the
// object ids, class records and null records the save files have always had,
// so files written by any build read back in any other. The result is
// allocated once, at its exact size. Strings that are not valid UTF-8 are
// stored with U+FFFD in place of each ill-formed sequence, so every file
// written can be read again.

#include <cstdint>
#include <vector>

#include "Codec/SaveRecords.h"

namespace nrbf {

/// "savedTimesEnd": one boxed 32-bit int (always 54 bytes).
std::vector<uint8_t> EncodeInt32(int32_t value);

/// "savedEndings" and "settingsData".
std::vector<uint8_t> Encode(const IntListData& data);

/// "savedata".
std::vector<uint8_t> Encode(const SaveData& data);

/// "rankingListData".
std::vector<uint8_t> Encode(const RankingListData& data);

}  // namespace nrbf
