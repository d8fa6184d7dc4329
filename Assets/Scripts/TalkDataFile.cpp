#include "Assets/Scripts/TalkDataFile.h"

#include <nlohmann/json.hpp>
#include <string>

namespace {
void ReadMember(const nlohmann::json& line, const char* name, std::string& field) {
    const auto it = line.find(name);
    if (it == line.end() || it->is_null()) return;  // absent: the line's default
    field = it->get<std::string>();                 // throws type_error for a non-string
}
}  // namespace

void from_json(const nlohmann::json& j, TalkData& line) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a talk line must be an object", &j);
    ReadMember(j, "talker", line.talker);
    ReadMember(j, "content", line.content);
    ReadMember(j, "needWho", line.needWho);
}

void from_json(const nlohmann::json& j, List_TalkData& talk) {
    const nlohmann::json& list = j.at("list");
    if (!list.is_array()) throw nlohmann::json::type_error::create(302, "a talk must be an array", &list);
    for (const auto& element : list) talk.list.push_back(element.get<TalkData>());
}

std::optional<List_TalkData> ReadTalkData(std::string_view text) {
    // Text resources saved by some editors begin with a byte-order mark, which no JSON reader
    // accepts in the middle of the wrapped object.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // The array is read as the member "list" of a one-member object, as the record has it.
    std::string wrapped = "{\"list\":";
    wrapped += text;
    wrapped += '}';
    try {
        return nlohmann::json::parse(wrapped).get<List_TalkData>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}
