#pragma once
// The JSON form of save file values, for dumping and hand-editing save files.
//
//   "savedTimesEnd"                    3
//   "savedEndings", "settingsData"     {"list":[1,2]}
//   "savedata"                         {"endings":[],"charas":["ro_m"],"time":9999,"hasBook":false}
//   "rankingListData"                  {"list":[{"playerID":"a","charaNum":1,"costTime":60,
//                                                "worldTime":"12:00　05/20","hasBook":true}]}

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Codec/Decoder.h"
#include "Codec/Result.h"

namespace twofloors_save {

/// The save keys, in the order the game loads them.
inline const std::vector<std::string> kSaveKeys = {"savedEndings", "savedTimesEnd", "savedata", "rankingListData",
                                                   "settingsData"};

/// `value` in the JSON form above (keys in field order).
nlohmann::ordered_json ToJson(const nrbf::SavedValue& value);

/// The file bytes for `key` from its JSON form; every list is built by adding
/// its elements one by one, as the game does. An error names what is wrong
/// with the JSON.
nrbf::Result<std::vector<uint8_t>> EncodeFromJson(std::string_view key, const nlohmann::json& json);

}  // namespace twofloors_save
