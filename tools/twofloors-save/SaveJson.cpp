/*
 * Converts decoded save values to JSON and builds save file bytes from JSON. Going out, a visitor
 * picks the JSON form by the type the decoded value holds. Coming in, the save key picks the
 * expected shape, small readers check and convert each part, and the result goes to the nrbf
 * encoders. The readers pass down a path such as savedata.charas[0], so that a BadShape thrown
 * deep inside says where the input is wrong. EncodeFromJson catches it at the top and returns its
 * message as an Error.
 */
#include "SaveJson.h"

#include <limits>
#include <set>
#include <utility>

#include "Codec/Encoder.h"

namespace twofloors_save {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Thrown while reading JSON; EncodeFromJson turns it into an Error.
struct BadShape {
    std::string message;
};

template <class T>
ordered_json Array(const TrackedList<T>& list) {
    // Starts as an array rather than a default null, so an empty list prints as [], which List
    // accepts when read back; it would refuse null.
    ordered_json array = ordered_json::array();
    for (const T& value : list) array.push_back(value);
    return array;
}

// ordered_json keeps insertion order, so the order of these assignments is the key order in the
// output.
ordered_json EntryJson(const PlayerData& entry) {
    ordered_json object;
    object["playerID"] = entry.playerID;
    object["charaNum"] = entry.charaNum;
    object["costTime"] = entry.costTime;
    object["worldTime"] = entry.worldTime;
    object["hasBook"] = entry.hasBook;
    return object;
}

// std::visit needs an overload for each type SavedValue can hold; a new alternative without one
// does not compile.
struct ToJsonVisitor {
    ordered_json operator()(int32_t value) const { return value; }
    // The inner braces make a key and value pair, giving {"list":[1,2]}. With a single pair of
    // braces the result would be the array ["list",[1,2]].
    ordered_json operator()(const IntListData& data) const { return ordered_json{{"list", Array(data.list)}}; }
    ordered_json operator()(const SaveData& data) const {
        ordered_json object;
        object["endings"] = Array(data.endings);
        object["charas"] = Array(data.charas);
        object["time"] = data.time;
        object["hasBook"] = data.hasBook;
        return object;
    }
    ordered_json operator()(const RankingListData& data) const {
        ordered_json list = ordered_json::array();
        for (const PlayerData& entry : data.list) list.push_back(EntryJson(entry));
        return ordered_json{{"list", list}};
    }
};

int32_t Int32(const json& value, const std::string& where) {
    if (value.is_number_integer()) {
        // Unsigned values are compared as uint64_t before any narrowing. Read as int64_t,
        // 18446744073709551615 would become -1 and pass the range check below.
        if (value.is_number_unsigned()) {
            if (value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                return static_cast<int32_t>(value.get<uint64_t>());
            }
        } else {
            const auto number = value.get<int64_t>();
            if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
                return static_cast<int32_t>(number);
            }
        }
    }
    // Reached both for integers out of range, such as 2147483648, and for other types, including
    // floats such as 3.0.
    throw BadShape{where + " must be a 32-bit integer, not " + value.dump()};
}

bool Bool(const json& value, const std::string& where) {
    if (!value.is_boolean()) throw BadShape{where + " must be true or false, not " + value.dump()};
    return value.get<bool>();
}

std::string String(const json& value, const std::string& where) {
    if (!value.is_string()) throw BadShape{where + " must be a string, not " + value.dump()};
    return value.get<std::string>();
}

// Checks that `value` is an object with exactly `keys`.
const json& Object(const json& value, const std::set<std::string>& keys, const std::string& where) {
    std::string want;
    for (const std::string& key : keys) want += (want.empty() ? "\"" : ", \"") + key + "\"";
    if (!value.is_object()) throw BadShape{where + " must be an object with the keys " + want};
    // Missing keys are reported before unknown ones, so {"lst":[1]} read for "list" fails with
    // lacks the key "list". Callers rely on this check: operator[] on a const json must not be
    // given an absent key.
    for (const std::string& key : keys) {
        if (!value.contains(key)) throw BadShape{where + " lacks the key \"" + key + "\""};
    }
    for (const auto& item : value.items()) {
        if (!keys.contains(item.key())) throw BadShape{where + " has the unknown key \"" + item.key() + "\""};
    }
    return value;
}

// Keeps the array's order and stops at the first element that readElement rejects. An empty array
// gives an empty list.
template <class T, class ReadElement>
TrackedList<T> List(const json& value, const std::string& where, ReadElement readElement) {
    if (!value.is_array()) throw BadShape{where + " must be an array"};
    TrackedList<T> list;
    for (std::size_t i = 0; i < value.size(); ++i) list.Add(readElement(value[i], where + "[" + std::to_string(i) + "]"));
    return list;
}

TrackedList<int32_t> IntList(const json& value, const std::string& where) {
    return List<int32_t>(value, where, Int32);
}

PlayerData EntryFromJson(const json& value, const std::string& where) {
    Object(value, {"playerID", "charaNum", "costTime", "worldTime", "hasBook"}, where);
    PlayerData entry;
    entry.playerID = String(value["playerID"], where + ".playerID");
    entry.charaNum = Int32(value["charaNum"], where + ".charaNum");
    entry.costTime = Int32(value["costTime"], where + ".costTime");
    entry.worldTime = String(value["worldTime"], where + ".worldTime");
    entry.hasBook = Bool(value["hasBook"], where + ".hasBook");
    return entry;
}

std::vector<uint8_t> Encode(std::string_view key, const json& value) {
    const std::string where(key);
    if (key == "savedTimesEnd") return nrbf::EncodeInt32(Int32(value, where));
    if (key == "savedEndings" || key == "settingsData") {
        Object(value, {"list"}, where);
        return nrbf::Encode(IntListData(IntList(value["list"], where + ".list")));
    }
    if (key == "savedata") {
        Object(value, {"endings", "charas", "time", "hasBook"}, where);
        // C++ does not fix the order in which these arguments are evaluated, so with several bad
        // fields any one of them may be the one reported.
        return nrbf::Encode(SaveData(IntList(value["endings"], where + ".endings"),
                                     List<std::string>(value["charas"], where + ".charas", String),
                                     Int32(value["time"], where + ".time"), Bool(value["hasBook"], where + ".hasBook")));
    }
    if (key == "rankingListData") {
        Object(value, {"list"}, where);
        return nrbf::Encode(RankingListData(List<PlayerData>(value["list"], where + ".list", EntryFromJson)));
    }
    // A key added to kSaveKeys also needs a branch above, or it passes the command line check and
    // ends here.
    throw BadShape{"unknown save key \"" + where + "\""};
}

}  // namespace

ordered_json ToJson(const nrbf::SavedValue& value) { return std::visit(ToJsonVisitor{}, value); }

nrbf::Result<std::vector<uint8_t>> EncodeFromJson(std::string_view key, const json& value) {
    try {
        return Encode(key, value);
    } catch (const BadShape& bad) {
        return nrbf::Error{bad.message};
    }
}

}  // namespace twofloors_save
