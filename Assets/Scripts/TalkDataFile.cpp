#include "Assets/Scripts/TalkDataFile.h"

#include <nlohmann/json.hpp>
#include <string>

#include "Platform/Engine.h"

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

std::optional<List_TalkData> ReadTalkData(std::string_view text, std::string* why) {
    try {
        // Nesting limit, no key twice, a byte-order mark (some editors write one) skipped.
        nlohmann::json wrapped = nlohmann::json::object();
        // The array is read as the member "list" of a one-member object, as the record has it.
        wrapped["list"] = tf::ParseJsonData(text);
        return wrapped.get<List_TalkData>();
    } catch (const std::exception& e) {  // JsonDataError, or nlohmann's for a wrong shape
        if (why) *why = e.what();
        return std::nullopt;
    }
}
